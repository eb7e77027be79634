#pragma once
#include "KelIsoParameter.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvSeam.h"

class KelM2TuvEdge;
class KelM2TuvFace;
class KelM2TuvLoop;
class KelM2TuvObjects;
class KelM2TuvPatch;
class KelM2TuvPatchService;
class KelM2TuvShell;
class KelM2TuvSurface;
class KelM2TuvVContour;
class KelM2TuvVEdge;
class KelM2TuvVFace;
class KelShell;
class KelVertex;

// What the edges, loops and v-topology (v-edges, contours, virtual faces, borders, couples, the
// merger) ask of the M face they lie on. The face stands on the floor above theirs: this is the
// seam where they call upwards, the only one through which those floors reach the face. The
// face's floor implements it, each member forwarding one call to the face's member of the same
// name (KelM2TuvFace.h says what each answers), and installs its implementation when the
// module is loaded.
//
// What the face answers as the migration object it is (its traces, key, level, context,
// streams) is asked of AsObject(face). Each member is called with a non-null face unless it
// says otherwise.
class KelM2TuvFaceServices : public KelM2TuvSeam<KelM2TuvFaceServices> {
 public:
  virtual ~KelM2TuvFaceServices() = default;

  // The face as its base object; null for a null face.
  virtual KelM2TuvMigrObject* AsObject(KelM2TuvFace* face) = 0;
  virtual const KelM2TuvMigrObject* AsObject(const KelM2TuvFace* face) = 0;

  // Surface: the face's M surface (null before it has one), its patch service (null without
  // surface or before level 1), its closure across the iso curves of the parameter, its
  // degenerated sides and the face's orientation on it.
  virtual KelM2TuvSurface* GetM2TuvSurface(const KelM2TuvFace* face) = 0;
  virtual KelM2TuvPatchService* GetPatchService(const KelM2TuvFace* face) = 0;
  virtual bool IsSurfaceClosedOn(const KelM2TuvFace* face, const KelIsoParameter& iso) = 0;
  virtual int GetBoundDegenerescence(KelM2TuvFace* face) = 0;
  virtual int GetFaceOri(const KelM2TuvFace* face) = 0;

  // The grid of patches and of virtual faces.
  virtual int NBU(const KelM2TuvFace* face) = 0;
  virtual int NBV(const KelM2TuvFace* face) = 0;
  virtual bool GetAdjCoord(const KelM2TuvFace* face, int side, int& i, int& j) = 0;
  virtual void GetAdjPatches(const KelM2TuvFace* face, KelM2TuvPatch* patch, KelM2TuvPatch* adjacent[4]) = 0;
  virtual KelM2TuvVFace*** GetTVFaces(const KelM2TuvFace* face, int& nu, int& nv) = 0;
  virtual KelM2TuvVContour* GetContourOwning(KelM2TuvFace* face, KelM2TuvVEdge* vedge) = 0;
  virtual int MFSuppressVE(KelM2TuvFace* face, KelM2TuvVEdge* vedge, KelM2TuvVEdge* before,
                           KelM2TuvVEdge* after) = 0;

  // Loops and edges.
  virtual int GetNbLoop(const KelM2TuvFace* face) = 0;
  virtual KelM2TuvLoop* GetLoop(const KelM2TuvFace* face, int position) = 0;
  virtual const KelM2TuvObjects* GetLoopsConst(const KelM2TuvFace* face) = 0;
  virtual KelM2TuvLoop* GetLoopOwning(const KelM2TuvFace* face, KelM2TuvEdge* edge) = 0;
  virtual bool IsLoopInternal(KelM2TuvFace* face, KelM2TuvLoop* loop) = 0;
  virtual void AddLoop(KelM2TuvFace* face, KelM2TuvLoop* loop, unsigned char owned) = 0;
  virtual int SuppressThinInternalLoop(KelM2TuvFace* face, KelM2TuvLoop*& loop) = 0;
  virtual short GetMEDOrientation(const KelM2TuvFace* face, const KelM2TuvEdge* edge) = 0;
  virtual short GetMEDOrientationAndIndexes(const KelM2TuvFace* face, const KelM2TuvEdge* edge, int& loopIndex,
                                            int& edgeIndex) = 0;
  virtual bool IsMEdgeOnBothCylindricalSurfaces(KelM2TuvFace* face, KelM2TuvEdge* edge) = 0;

  // Flags and statuses.
  virtual bool IsStillOK(const KelM2TuvFace* face) = 0;
  virtual bool IsExotic(const KelM2TuvFace* face) = 0;
  virtual void SetExotic(KelM2TuvFace* face, unsigned char& exotic) = 0;
  virtual unsigned char HasDupMED(const KelM2TuvFace* face) = 0;
  virtual void SetDupMEDstatus(KelM2TuvFace* face, unsigned char status) = 0;
  virtual unsigned char IsMLoopInverted(const KelM2TuvFace* face) = 0;
  virtual void SetMloopInverted(KelM2TuvFace* face) = 0;
  virtual void SetThinStatus(KelM2TuvFace* face, int status) = 0;
  virtual unsigned char HasOnlyInternalLoops(const KelM2TuvFace* face) = 0;
  virtual void SetHasNonManifoldEdge(KelM2TuvFace* face) = 0;
  virtual bool IsTooWideToBeThin(KelM2TuvFace* face) = 0;

  // Its shells: the M shell whose level loop runs it, and the target shell of its host faces.
  virtual KelM2TuvShell* GetFatherShell(const KelM2TuvFace* face) = 0;
  virtual KelShell* GetTargetShell(const KelM2TuvFace* face) = 0;

  // What changes the face.
  virtual void ForgetVFacesOnLostInput(KelM2TuvFace* face) = 0;
  virtual void ReplaceVertex(KelM2TuvFace* face, KelVertex* oldVertex, KelVertex* newVertex) = 0;
  virtual void Remove_CFA_built_on_iVED(KelM2TuvFace* face, KelM2TuvVEdge* vedge, const char* key,
                                        const char* text) = 0;
};

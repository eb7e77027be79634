/*
 * Lets code that holds only a KelM2TuvFace pointer and the KelM2TuvFaceServices interface put its
 * questions to the face. A single object without state takes the face as the first argument of
 * each method and forwards the call, so results and side effects are the face's own. It is handed
 * to the interface during static initialization. Apart from the AsObject pair, the methods
 * dereference the face without a test, so the caller must pass one that is not null.
 */
#include "KelM2TuvFaceServices.h"

#include "KelM2TuvFace.h"

namespace {

// The face's answers to the edges, loops and v-topology of the floors below it.
class KelM2TuvFaceServicesImpl final : public KelM2TuvFaceServices {
 public:
  // The conversion to the base class needs the full class definition, which callers with only a
  // forward declaration do not have. A null face stays null here.
  KelM2TuvMigrObject* AsObject(KelM2TuvFace* face) override { return face; }
  const KelM2TuvMigrObject* AsObject(const KelM2TuvFace* face) override { return face; }

  KelM2TuvSurface* GetM2TuvSurface(const KelM2TuvFace* face) override { return face->GetM2TuvSurface(); }
  KelM2TuvPatchService* GetPatchService(const KelM2TuvFace* face) override { return face->GetPatchService(); }
  bool IsSurfaceClosedOn(const KelM2TuvFace* face, const KelIsoParameter& iso) override {
    return face->IsSurfaceClosedOn(iso);
  }
  int GetBoundDegenerescence(KelM2TuvFace* face) override { return face->GetBoundDegenerescence(); }
  int GetFaceOri(const KelM2TuvFace* face) override { return face->GetFaceOri(); }

  int NBU(const KelM2TuvFace* face) override { return face->NBU(); }
  int NBV(const KelM2TuvFace* face) override { return face->NBV(); }
  // i and j are references passed straight on, so the face can change the caller's coordinates;
  // keep a copy if the starting ones are needed later.
  bool GetAdjCoord(const KelM2TuvFace* face, int side, int& i, int& j) override {
    return face->GetAdjCoord(side, i, j);
  }
  // The 4 in the parameter is not enforced by the language, since the array arrives as a plain
  // pointer: the caller must provide room for four entries.
  void GetAdjPatches(const KelM2TuvFace* face, KelM2TuvPatch* patch, KelM2TuvPatch* adjacent[4]) override {
    face->GetAdjPatches(patch, adjacent);
  }
  KelM2TuvVFace*** GetTVFaces(const KelM2TuvFace* face, int& nu, int& nv) override {
    return face->GetTVFaces(nu, nv);
  }
  KelM2TuvVContour* GetContourOwning(KelM2TuvFace* face, KelM2TuvVEdge* vedge) override {
    return face->GetContourOwning(vedge);
  }
  int MFSuppressVE(KelM2TuvFace* face, KelM2TuvVEdge* vedge, KelM2TuvVEdge* before, KelM2TuvVEdge* after) override {
    return face->MFSuppressVE(vedge, before, after);
  }

  // Loop positions run from 1 to GetNbLoop() inclusive, not from 0.
  int GetNbLoop(const KelM2TuvFace* face) override { return face->GetNbLoop(); }
  KelM2TuvLoop* GetLoop(const KelM2TuvFace* face, int position) override { return face->GetLoop(position); }
  const KelM2TuvObjects* GetLoopsConst(const KelM2TuvFace* face) override { return face->GetLoopsConst(); }
  KelM2TuvLoop* GetLoopOwning(const KelM2TuvFace* face, KelM2TuvEdge* edge) override {
    return face->GetLoopOwning(edge);
  }
  bool IsLoopInternal(KelM2TuvFace* face, KelM2TuvLoop* loop) override { return face->IsLoopInternal(loop); }
  void AddLoop(KelM2TuvFace* face, KelM2TuvLoop* loop, unsigned char owned) override { face->AddLoop(loop, owned); }
  // The loop pointer is passed by reference, so the face may change the caller's own variable;
  // look at it again after the call before using the loop.
  int SuppressThinInternalLoop(KelM2TuvFace* face, KelM2TuvLoop*& loop) override {
    return face->SuppressThinInternalLoop(loop);
  }
  short GetMEDOrientation(const KelM2TuvFace* face, const KelM2TuvEdge* edge) override {
    return face->GetMEDOrientation(edge);
  }
  // The orientation is the return value; the two indexes come back through the references, so the
  // caller needs variables for both.
  short GetMEDOrientationAndIndexes(const KelM2TuvFace* face, const KelM2TuvEdge* edge, int& loopIndex,
                                    int& edgeIndex) override {
    return face->GetMEDOrientationAndIndexes(edge, loopIndex, edgeIndex);
  }
  bool IsMEdgeOnBothCylindricalSurfaces(KelM2TuvFace* face, KelM2TuvEdge* edge) override {
    return face->IsMEdgeOnBothCylindricalSurfaces(edge);
  }

  bool IsStillOK(const KelM2TuvFace* face) override { return face->IsStillOK(); }
  bool IsExotic(const KelM2TuvFace* face) override { return face->IsExotic(); }
  // The flag is a non-const reference down to the face: a literal cannot be passed, and the
  // variable may hold another value afterwards.
  void SetExotic(KelM2TuvFace* face, unsigned char& exotic) override { face->SetExotic(exotic); }
  unsigned char HasDupMED(const KelM2TuvFace* face) override { return face->HasDupMED(); }
  void SetDupMEDstatus(KelM2TuvFace* face, unsigned char status) override { face->SetDupMEDstatus(status); }
  unsigned char IsMLoopInverted(const KelM2TuvFace* face) override { return face->IsMLoopInverted(); }
  // It takes no value, and this interface offers no call to take the mark back; the same holds for
  // SetHasNonManifoldEdge.
  void SetMloopInverted(KelM2TuvFace* face) override { face->SetMloopInverted(); }
  void SetThinStatus(KelM2TuvFace* face, int status) override { face->SetThinStatus(status); }
  unsigned char HasOnlyInternalLoops(const KelM2TuvFace* face) override { return face->HasOnlyInternalLoops(); }
  void SetHasNonManifoldEdge(KelM2TuvFace* face) override { face->SetHasNonManifoldEdge(); }
  // Each call measures the loops anew, so it is no cheap getter. It also answers false when the
  // face cannot be measured, for instance when a loop's p-curves do not chain up: false does not
  // prove that the face is thin.
  bool IsTooWideToBeThin(KelM2TuvFace* face) override { return face->IsTooWideToBeThin(); }

  KelM2TuvShell* GetFatherShell(const KelM2TuvFace* face) override { return face->GetFatherShell(); }
  KelShell* GetTargetShell(const KelM2TuvFace* face) override { return face->GetTargetShell(); }

  void ForgetVFacesOnLostInput(KelM2TuvFace* face) override { face->ForgetVFacesOnLostInput(); }
  void ReplaceVertex(KelM2TuvFace* face, KelVertex* oldVertex, KelVertex* newVertex) override {
    face->ReplaceVertex(oldVertex, newVertex);
  }
  void Remove_CFA_built_on_iVED(KelM2TuvFace* face, KelM2TuvVEdge* vedge, const char* key,
                                const char* text) override {
    face->Remove_CFA_built_on_iVED(vedge, key, text);
  }
};

// Must stay defined above the flag below: objects of one source file are initialized in the order
// of their definitions, and Install receives this one's address. Its static storage keeps that
// pointer usable until the program shuts down.
KelM2TuvFaceServicesImpl services;
// Installed as the library is loaded: the first face is made only once it is.
const bool installed = (KelM2TuvFaceServices::Install(&services), true);

}  // namespace

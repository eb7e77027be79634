#pragma once
#include "KelListPtrs.h"

class KelBody;
class KelError;
class KelFace;
class KelM2TuvEngine;
class KelM2TuvInputError;
class KelM2TuvInterruptManager;
class KelM2TuvMigrObject;
class KelM2TuvObject;
class KelM2TuvObjects;
class KelM2TuvShell;
class KelShell;

// What a shell asks of the objects around it: its faces and their levels, the loops and edges
// of those faces, and the engine that collects the failures, warnings and progress of the
// transfer. The shell speaks to them only through this interface, so that its level loop, its
// matter-side walk and its placement stand on their own.
//
// Faces, loops, edges and p-curves are passed as the implementation objects the shell's lists
// hold; this base calls those objects and the engine.
class KelM2TuvShellServices {
 public:
  virtual ~KelM2TuvShellServices() = default;
  // The services of every shell that was given none of its own.
  static KelM2TuvShellServices& Default();

  // Faces.
  // Number of loops; 0 also for a face without loop list.
  virtual int GetNbLoops(KelM2TuvObject* face);
  virtual void GetLoops(KelM2TuvObject* face, KelM2TuvObjects& loops);
  // -1 until level 0 computed it; 1 to 5 mark a thin face.
  virtual int GetThinStatus(KelM2TuvObject* face);
  virtual bool HasNonManifoldEdge(KelM2TuvObject* face);
  // The face stops early as thin, merged into its neighbours: a thin-face finding for the
  // corrections after all levels, which report it.
  virtual void AnalyseAsThin(KelM2TuvObject* face);
  // One migration level of the face into the target shell; throws what the level throws.
  virtual void MakeFace(KelM2TuvObject* face, int level, KelShell* target, KelM2TuvShell* shell);
  virtual void ManageDiagnosis(KelM2TuvObject* face, KelError* error);
  virtual void Unlink(KelM2TuvObject* face);
  virtual void SetStillOK(KelM2TuvObject* face, bool ok);
  virtual bool IsStillOK(KelM2TuvObject* face);
  // The face's own orientation on its surface (+1 or -1).
  virtual int GetFaceOri(KelM2TuvObject* face);
  virtual KelM2TuvShell* GetFatherShell(KelM2TuvObject* face);
  // A loop of the face was found inverted and the face turned in its shell.
  virtual bool IsMLoopInverted(KelM2TuvObject* face);
  // +1 or -1, 2 when the edge is not in the face.
  virtual int GetMEDOrientation(KelM2TuvObject* face, KelM2TuvObject* edge);
  virtual bool IsFatherOf(KelM2TuvObject* face, KelFace* hostFace);
  virtual void SetPCurveLinks(KelM2TuvObject* face);
  virtual void RebuildEdgeCurvesIfNecessary(KelM2TuvObject* face);
  virtual void SetTargetShell(KelM2TuvObject* face, KelShell* shell);

  // Loops and edges.
  virtual void GetLoopEdges(KelM2TuvObject* loop, KelM2TuvObjects& edges);
  virtual int GetNbIncidentLoop(KelM2TuvObject* edge);
  // The face of the incident loop of side 1 or 2; null for another side or a missing loop.
  virtual KelM2TuvObject* GetIncidentFace(KelM2TuvObject* edge, int side);
  // An edge of one loop whose seam twin (or the edge it is the twin of) is used by that face
  // too: the two run along both sides of the seam and close the face there.
  virtual bool IsClosedBySeamTwin(KelM2TuvObject* edge);
  // An edge every p-curve of which runs along a degenerated side of its surface (a pole, an
  // apex): it closes its face there on its own.
  virtual bool IsDegeneratedOnItsSurfaces(KelM2TuvObject* edge);
  // Above 0 keeps the edge out of the matter-side check.
  virtual int IsToFilterForMatterSideCheck(KelM2TuvObject* edge);
  virtual void ResetIncidentLoopData(KelM2TuvObject* edge);
  virtual void SetIncidentLoop(KelM2TuvObject* edge, int side, KelM2TuvObject* loop);
  // The v-edges of the edge forget the face.
  virtual void UnlinkVEdgesInFace(KelM2TuvObject* edge, KelM2TuvObject* face);
  virtual void CorrectTuvGeometry(KelM2TuvObject* edge, KelM2TuvShell* shell);
  // The M p-curve the edge's geometry correction was working on, and that p-curve's face.
  virtual KelM2TuvObject* GetCorrectTuvGeometryMPC(KelM2TuvObject* edge);
  virtual KelM2TuvObject* GetPCurveFace(KelM2TuvObject* pcurve);

  // The engine's side of a transfer.
  virtual KelM2TuvInterruptManager* GetInterruptManager(KelM2TuvEngine* engine);
  // Takes over the caller's reference on the error (which may be null).
  virtual void AddUnsuccessfullObject(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelError* error);
  // Takes over the caller's reference on the warning.
  virtual void AddWarning(KelM2TuvEngine* engine, KelM2TuvMigrObject* object, KelM2TuvInputError*& warning);
  virtual void UpdateProgressStatus(KelM2TuvEngine* engine);
  // The mode "IMPORT_EDGECURVES" is set.
  virtual bool IsImportEdgeCurves(KelM2TuvEngine* engine);
  // The thin-face and multi-shell corrections of the engine's collected analysers found on the
  // faces; false when a finding leaves the shell not made.
  virtual bool CorrectShellFaces(KelM2TuvEngine* engine, const KelM2TuvObjects& faces);
  virtual KelBody* GetTargetBody(KelM2TuvEngine* engine);
  virtual KelBody* GetWorkingBody(KelM2TuvEngine* engine);
  // Faces already in the target body must not be taken by another shell.
  virtual bool MustCheckFaceSharing(KelM2TuvEngine* engine);
  virtual void CheckResultTopology(KelM2TuvEngine* engine, KelBody* target);
  // The shell the engine keeps for its own faces, which is never split.
  virtual bool IsMShellForInternalPurpose(KelM2TuvEngine* engine, const KelM2TuvShell* shell);
};

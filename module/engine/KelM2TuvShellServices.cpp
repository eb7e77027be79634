/*
 * Passes the shell's requests on to the concrete face, loop, edge and p-curve classes and to the
 * engine. The objects arrive as the general type of the shell's lists and are cast down here,
 * mostly without a check, so the caller must pass the right kind to each method. The two questions
 * about edges that close a face by themselves check the type and answer false for a foreign
 * object. The class holds no data, so one instance can serve many shells.
 */
#include "KelM2TuvShellServices.h"

#include "KelM2TuvCheckResultTopology.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvThrowError.h"
#include "KelPCurve.h"
#include "KelSurface.h"

// Built at the first call and shared from then on by all callers, which get a reference and must
// not delete it.
KelM2TuvShellServices& KelM2TuvShellServices::Default() {
  static KelM2TuvShellServices services;
  return services;
}

namespace {

// An unchecked cast: an object of another class would lead to undefined behaviour, not to a null
// result.
KelM2TuvFace* Face(KelM2TuvObject* object) { return static_cast<KelM2TuvFace*>(object); }
KelM2TuvEdge* Edge(KelM2TuvObject* object) { return static_cast<KelM2TuvEdge*>(object); }

}  // namespace

int KelM2TuvShellServices::GetNbLoops(KelM2TuvObject* face) {
  // A missing list and an empty one both give 0, and Make fails the face in either case.
  const KelM2TuvObjects* loops = Face(face)->GetLoops();
  return loops ? loops->Size() : 0;
}

void KelM2TuvShellServices::GetLoops(KelM2TuvObject* face, KelM2TuvObjects& loops) {
  // Cleared first, so that a face without a loop list leaves an empty result and not what the
  // caller's list held before.
  loops.RemoveAll();
  if (const KelM2TuvObjects* own = Face(face)->GetLoops()) loops = *own;
}

int KelM2TuvShellServices::GetThinStatus(KelM2TuvObject* face) { return Face(face)->GetThinStatus(); }
void KelM2TuvShellServices::AnalyseAsThin(KelM2TuvObject* face) {
  Face(face)->AnalyseAsThin(nullptr, M2TuvAnalyserStatus_MFTHIN);
}

bool KelM2TuvShellServices::HasNonManifoldEdge(KelM2TuvObject* face) { return Face(face)->HasNonManifoldEdge() != 0; }

void KelM2TuvShellServices::MakeFace(KelM2TuvObject* face, int level, KelShell* target, KelM2TuvShell* shell) {
  Face(face)->Make(level, target, shell);
}

void KelM2TuvShellServices::ManageDiagnosis(KelM2TuvObject* face, KelError* error) {
  Face(face)->ManageDiagnosis(error);
}

void KelM2TuvShellServices::Unlink(KelM2TuvObject* face) { Face(face)->Unlink(); }

// Turns the flag into exactly 1 or 0 for the face.
void KelM2TuvShellServices::SetStillOK(KelM2TuvObject* face, bool ok) { Face(face)->SetStillOK(ok ? 1 : 0); }

bool KelM2TuvShellServices::IsStillOK(KelM2TuvObject* face) { return Face(face)->IsStillOK(); }

int KelM2TuvShellServices::GetFaceOri(KelM2TuvObject* face) { return Face(face)->GetFaceOri(); }

KelM2TuvShell* KelM2TuvShellServices::GetFatherShell(KelM2TuvObject* face) { return Face(face)->GetFatherShell(); }

bool KelM2TuvShellServices::IsMLoopInverted(KelM2TuvObject* face) { return Face(face)->IsMLoopInverted() != 0; }

int KelM2TuvShellServices::GetMEDOrientation(KelM2TuvObject* face, KelM2TuvObject* edge) {
  return Face(face)->GetMEDOrientation(Edge(edge));
}

bool KelM2TuvShellServices::IsFatherOf(KelM2TuvObject* face, KelFace* hostFace) {
  return Face(face)->IsFatherOf(hostFace);
}

void KelM2TuvShellServices::SetPCurveLinks(KelM2TuvObject* face) { Face(face)->Set_MPC_links_on_MSU(); }

void KelM2TuvShellServices::RebuildEdgeCurvesIfNecessary(KelM2TuvObject* face) {
  Face(face)->MFA_L6RebuildEdgeCurvesIfNecessary();
}

void KelM2TuvShellServices::SetTargetShell(KelM2TuvObject* face, KelShell* shell) { Face(face)->SetTargetShell(shell); }

void KelM2TuvShellServices::GetLoopEdges(KelM2TuvObject* loop, KelM2TuvObjects& edges) {
  // As in GetLoops, the result is empty, not stale, when the loop has no edge list.
  edges.RemoveAll();
  if (const KelM2TuvObjects* own = static_cast<KelM2TuvLoop*>(loop)->GetEdges()) edges = *own;
}

int KelM2TuvShellServices::GetNbIncidentLoop(KelM2TuvObject* edge) { return Edge(edge)->GetNbIncidentLoop(); }

bool KelM2TuvShellServices::IsClosedBySeamTwin(KelM2TuvObject* edge) {
  // Asked of every boundary edge, which a shell's own doubles may stand in for.
  const auto* med = dynamic_cast<const KelM2TuvEdge*>(edge);
  if (!med) return false;
  // The two edges may be linked from either end, so both directions are tried; otherwise the
  // answer could depend on which of the pair is asked.
  const KelM2TuvEdge* other = med->GetSeamTwin() ? med->GetSeamTwin() : med->GetSeamTwinOf();
  // Both edges must have exactly one loop, and both loops must belong to the same face. If the
  // edge lies in face A and its twin also in A, the answer is true; with the twin in B it is
  // false. The test for a face keeps two missing faces from counting as equal.
  return other && med->GetNbIncidentLoop() == 1 && other->GetNbIncidentLoop() == 1 &&
         other->GetIncidentFace(1) && other->GetIncidentFace(1) == med->GetIncidentFace(1);
}

// Walks all p-curves of the edge and gives up at the first that does not run along a degenerated
// stretch of its surface. With two p-curves, one degenerated and one not, the answer is false.
bool KelM2TuvShellServices::IsDegeneratedOnItsSurfaces(KelM2TuvObject* edge) {
  const auto* med = dynamic_cast<const KelM2TuvEdge*>(edge);
  const KelM2TuvObjects* mpcs = med ? med->GetPCurvesConst() : nullptr;
  // Counts the p-curves that passed, so that an edge with none at all is not taken for a
  // degenerated one.
  int seen = 0;
  for (int m = 1; mpcs && m <= mpcs->Size(); ++m) {
    const auto* mpc = dynamic_cast<const KelM2TuvPCurve*>((*mpcs)[m]);
    // An entry of another class is skipped and neither helps nor spoils the result.
    if (!mpc) continue;
    KelListPtrKelPCurve pcurves;
    KelRawCollint orientations;
    mpc->GetTuvPCurves(pcurves, orientations);
    for (int k = 1; k <= pcurves.Size(); ++k) {
      const KelPCurve* pcurve = pcurves[k];
      const KelSurface* surface = pcurve->GetSurface();
      // The surface is asked about the stretch between the surface parameters at the two ends of
      // the p-curve. A p-curve without a surface cannot be shown to be degenerated and makes the
      // answer false.
      if (!surface ||
          !surface->IsDegenerateBetween(pcurve->EvalSurParam(pcurve->GetStartParam()),
                                        pcurve->EvalSurParam(pcurve->GetEndParam())))
        return false;
      ++seen;
    }
  }
  return seen > 0;
}

KelM2TuvObject* KelM2TuvShellServices::GetIncidentFace(KelM2TuvObject* edge, int side) {
  return Edge(edge)->GetIncidentFace(side);
}

int KelM2TuvShellServices::IsToFilterForMatterSideCheck(KelM2TuvObject* edge) {
  return Edge(edge)->IsToFilterForMatterSideCheck();
}

void KelM2TuvShellServices::ResetIncidentLoopData(KelM2TuvObject* edge) { Edge(edge)->ResetIncidentLoopData(); }

void KelM2TuvShellServices::SetIncidentLoop(KelM2TuvObject* edge, int side, KelM2TuvObject* loop) {
  // A null loop stays null through the cast.
  Edge(edge)->SetIncidentLoop(side, static_cast<KelM2TuvLoop*>(loop));
}

void KelM2TuvShellServices::UnlinkVEdgesInFace(KelM2TuvObject* edge, KelM2TuvObject* face) {
  Edge(edge)->Unlink_VEDs_in_MFA(Face(face));
}

void KelM2TuvShellServices::CorrectTuvGeometry(KelM2TuvObject* edge, KelM2TuvShell* shell) {
  // What this throws is left to the caller: CorrectEdgesGeometry catches it for each edge and goes
  // on with the next.
  Edge(edge)->CorrectTuvGeometryME(shell);
}

// Asked by CorrectEdgesGeometry after a failed CorrectTuvGeometry on the same edge, to find the
// face to blame. It may be null, and the caller then turns to the incident faces.
KelM2TuvObject* KelM2TuvShellServices::GetCorrectTuvGeometryMPC(KelM2TuvObject* edge) {
  return Edge(edge)->GetCorrectTuvGeometryMPC();
}

KelM2TuvObject* KelM2TuvShellServices::GetPCurveFace(KelM2TuvObject* pcurve) {
  // The p-curve must not be null; CorrectEdgesGeometry tests it before asking.
  return static_cast<KelM2TuvPCurve*>(pcurve)->GetM2TuvFace();
}

KelM2TuvInterruptManager* KelM2TuvShellServices::GetInterruptManager(KelM2TuvEngine* engine) {
  return engine->GetInterruptManager();
}

void KelM2TuvShellServices::AddUnsuccessfullObject(KelM2TuvEngine* engine, KelM2TuvMigrObject* object,
                                                   KelError* error) {
  engine->AddUnsuccessfullObject(object, error);
}

void KelM2TuvShellServices::AddWarning(KelM2TuvEngine* engine, KelM2TuvMigrObject* object,
                                       KelM2TuvInputError*& warning) {
  engine->AddWarning(object, warning);
}

void KelM2TuvShellServices::UpdateProgressStatus(KelM2TuvEngine* engine) { engine->UpdateProgressStatus(); }

bool KelM2TuvShellServices::IsImportEdgeCurves(KelM2TuvEngine* engine) { return engine->Is_Import_CEC_int() != 0; }

bool KelM2TuvShellServices::CorrectShellFaces(KelM2TuvEngine* engine, const KelM2TuvObjects& faces) {
  // False makes Make_Correction_After_All_Levels return 0, and with it Make.
  return KelM2TuvObjectAnalyserCorrector::CorrectShellFaces(engine->GetAnalyserCollector(), faces) != 0;
}

KelBody* KelM2TuvShellServices::GetTargetBody(KelM2TuvEngine* engine) { return engine->GetTargetBody(); }

KelBody* KelM2TuvShellServices::GetWorkingBody(KelM2TuvEngine* engine) { return engine->GetWorkingBody(); }

bool KelM2TuvShellServices::MustCheckFaceSharing(KelM2TuvEngine* engine) {
  return engine->MustCheckShellKODontShareFace(-1) != 0;
}

// The leading :: in the body is needed: inside the class the plain name finds this method, which
// hides the free function of the same name.
void KelM2TuvShellServices::CheckResultTopology(KelM2TuvEngine* engine, KelBody* target) {
  ::CheckResultTopology(engine->GetImplicitFactory(), target, engine->GetTopData(), engine->GetTolCVIN());
}

bool KelM2TuvShellServices::IsMShellForInternalPurpose(KelM2TuvEngine* engine, const KelM2TuvShell* shell) {
  return engine->IsMShellForInternalPurpose(shell);
}

#include "KelM2TuvShellServices.h"

#include "KelM2TuvEngine.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvThrowError.h"

KelM2TuvShellServices& KelM2TuvShellServices::Default() {
  static KelM2TuvShellServices services;
  return services;
}

int KelM2TuvShellServices::GetNbLoops(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::GetLoops"); }

void KelM2TuvShellServices::GetLoops(KelM2TuvObject*, KelM2TuvObjects&) { KelM2TuvThrowNotBuilt("KelM2TuvFace::GetLoops"); }

int KelM2TuvShellServices::GetThinStatus(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::GetThinStatus"); }

bool KelM2TuvShellServices::HasNonManifoldEdge(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::HasNonManifoldEdge"); }

void KelM2TuvShellServices::MakeFace(KelM2TuvObject*, int, KelShell*, KelM2TuvShell*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::Make"); }

void KelM2TuvShellServices::ManageDiagnosis(KelM2TuvObject*, KelError*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::ManageDiagnosis"); }

void KelM2TuvShellServices::Unlink(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::Unlink"); }

void KelM2TuvShellServices::SetStillOK(KelM2TuvObject*, bool) { KelM2TuvThrowNotBuilt("KelM2TuvFace::SetStillOK"); }

bool KelM2TuvShellServices::IsStillOK(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::IsStillOK"); }

int KelM2TuvShellServices::GetFaceOri(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::GetFaceOri"); }

KelM2TuvShell* KelM2TuvShellServices::GetFatherShell(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::GetFatherShell"); }

bool KelM2TuvShellServices::IsMLoopInverted(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::IsMLoopInverted"); }

int KelM2TuvShellServices::GetMEDOrientation(KelM2TuvObject*, KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::GetMEDOrientation"); }

bool KelM2TuvShellServices::IsFatherOf(KelM2TuvObject*, KelFace*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::IsFatherOf"); }

void KelM2TuvShellServices::SetPCurveLinks(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::Set_MPC_links_on_MSU"); }

void KelM2TuvShellServices::RebuildEdgeCurvesIfNecessary(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::MFA_L6RebuildEdgeCurvesIfNecessary"); }

void KelM2TuvShellServices::SetTargetShell(KelM2TuvObject*, KelShell*) { KelM2TuvThrowNotBuilt("KelM2TuvFace::SetTargetShell"); }

void KelM2TuvShellServices::GetLoopEdges(KelM2TuvObject*, KelM2TuvObjects&) { KelM2TuvThrowNotBuilt("KelM2TuvLoop edge list"); }

int KelM2TuvShellServices::GetNbIncidentLoop(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::GetNbIncidentLoop"); }

KelM2TuvObject* KelM2TuvShellServices::GetIncidentFace(KelM2TuvObject*, int) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::GetIncidentFace"); }

int KelM2TuvShellServices::IsToFilterForMatterSideCheck(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::IsToFilterForMatterSideCheck"); }

void KelM2TuvShellServices::ResetIncidentLoopData(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::ResetIncidentLoopData"); }

void KelM2TuvShellServices::SetIncidentLoop(KelM2TuvObject*, int, KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::SetIncidentLoop"); }

void KelM2TuvShellServices::UnlinkVEdgesInFace(KelM2TuvObject*, KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::Unlink_VEDs_in_MFA"); }

void KelM2TuvShellServices::CorrectTuvGeometry(KelM2TuvObject*, KelM2TuvShell*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::CorrectTuvGeometryME"); }

KelM2TuvObject* KelM2TuvShellServices::GetCorrectTuvGeometryMPC(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvEdge::GetCorrectTuvGeometryMPC"); }

KelM2TuvObject* KelM2TuvShellServices::GetPCurveFace(KelM2TuvObject*) { KelM2TuvThrowNotBuilt("KelM2TuvPCurve face"); }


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
  return KelM2TuvObjectAnalyserCorrector::CorrectShellFaces(engine->GetAnalyserCollector(), faces) != 0;
}

KelBody* KelM2TuvShellServices::GetTargetBody(KelM2TuvEngine* engine) { return engine->GetTargetBody(); }

KelBody* KelM2TuvShellServices::GetWorkingBody(KelM2TuvEngine* engine) { return engine->GetWorkingBody(); }

bool KelM2TuvShellServices::MustCheckFaceSharing(KelM2TuvEngine* engine) {
  return engine->MustCheckShellKODontShareFace(-1) != 0;
}

void KelM2TuvShellServices::CheckResultTopology(KelM2TuvEngine*, KelBody*) { KelM2TuvThrowNotBuilt("KelM2TuvEngine CheckResultTopology"); }

bool KelM2TuvShellServices::IsMShellForInternalPurpose(KelM2TuvEngine*, const KelM2TuvShell*) {
  KelM2TuvThrowNotBuilt("KelM2TuvEngine::IsMShellForInternalPurpose");
}

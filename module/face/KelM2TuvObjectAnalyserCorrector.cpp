#include "KelM2TuvObjectAnalyserCorrector.h"

#include "GevTkCompatCtx.h"
#include "KelListPtrs.h"
#include "KelM2TuvEdgeAnalyser.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvGOBPAnalyser.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvTraceOnly.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelM2Tuvzoper.h"
#include "KelNullTrap.h"

namespace {

// The entry as the analyser kind a correction needs; null for anything else.
template <class Analyser>
Analyser* AnalyserAt(const KelM2TuvObjects& list, int position) {
  return dynamic_cast<Analyser*>(list[position]);
}

// The analysed face, or null when the analyser names no face.
KelM2TuvFace* AnalysedFace(const KelM2TuvObjectAnalyser& analyser) {
  KelM2TuvObject* object = analyser.GetAnalysedObject();
  if (!object || object->GetM2TuvObjectTp() != KelM2TuvTypeMFA) return nullptr;
  return dynamic_cast<KelM2TuvFace*>(object);
}

}  // namespace

KelM2TuvObjectAnalyserCorrector::KelM2TuvObjectAnalyserCorrector(const KelM2TuvObjects& analysers, int status)
    : _analysers(analysers), _status(status) {}

int KelM2TuvObjectAnalyserCorrector::RunCorrector() {
  const bool traced = GetTraceLevel() >= 1;
  if (traced) {
    KelM2TuvObject::OutStr("KelM2TuvObjectAnalyserCorrector::RunCorrector___ANACOR___ [\n");
    KelM2TuvObject::OutStr("KelM2TuvObjectAnalyserCorrector : _status = %d = %s\n", _status,
                           AnalyserStatusName(_status));
  }
  int result = 0;
  switch (_status) {
    case M2TuvAnalyserStatus_MFTHIN:
    case M2TuvAnalyserStatus_MFTHIN1: result = CorrectThinFaces(traced); break;
    case M2TuvAnalyserStatus_MEZEDGE: result = CorrectZEdges(); break;
    case M2TuvAnalyserStatus_MESMILE: result = ReplacePCurveLists(); break;
    case M2TuvAnalyserStatus_GOBP: result = CorrectGOBP(); break;
    default: break;  // nothing to correct
  }
  if (traced) KelM2TuvObject::OutStr("KelM2TuvObjectAnalyserCorrector::RunCorrector___ANACOR___ ]\n");
  return result;
}

int KelM2TuvObjectAnalyserCorrector::CorrectThinFaces(bool traced) {
  for (int i = 1; i <= _analysers.Size(); ++i) {
    auto* analyser = AnalyserAt<KelM2TuvObjectAnalyser>(_analysers, i);
    // A corrected analyser is not read further: its face may be gone.
    if (!analyser || analyser->IsCorrected() || !AnalysedFace(*analyser)) continue;
    if (traced) analyser->TraceAnalyser(" not_corrected");
    ReportThinFace(*analyser);
    analyser->SetCorrected();
  }
  return 0;
}

void KelM2TuvObjectAnalyserCorrector::ReportThinFace(KelM2TuvObjectAnalyser& analyser) {
  KelM2TuvFace* face = AnalysedFace(analyser);
  KelM2TuvEngine* engine = face->GetEngine();
  const bool asError = KelM2TuvVars::KelM2TuvForceThinFaceKO != 0 ||
                       (KelM2TuvVars::KelM2TuvThinFacePimKO != 0 && engine &&
                        KelM2TuvEngineServices::Get().IsOnSpecMPC(engine));
  if (asError) {
    KelError* error = new KelM2TuvInputError(KelM2TuvKeyThinFace414);
    // A diagnosis that cannot be completed leaves the face reported with its error all the same.
    if (KelError* failure = GevTkCompatCtx([&] { face->ManageDiagnosis(error); })) {
      face->ErrObjectLevel("::RunCorrector : ManageDiagnosis : catched error identifier = %d\n", failure->GetId());
      failure->Flush();
    }
    // The engine takes the reference over; without one nobody would release it.
    if (engine)
      KelM2TuvEngineServices::Get().AddUnsuccessfullObject(engine, face, error);
    else
      error->Flush();
    return;
  }
  // A face too wide to be thin is never warned thin: made with host faces, it is in the
  // result (a contour of it may have been joined away); left without, it is lost, not
  // dropped as thin, and is reported with its error.
  if (face->IsTooWideToBeThin()) {
    KelListPtrKelFace hosts;
    face->CollectKelFaces(hosts);
    if (hosts.Size() > 0) return;
    const char* text = "KelM2TuvObjectAnalyserCorrector::ReportThinFace : the face was left without host face, "
                       "its area is too large for a thin face";
    KelError* error = GevTkCompatCtx([&] { KelM2TuvThrowError_InputErrorInvalidFace_MFA(face, text); });
    if (auto* input = dynamic_cast<KelM2TuvInputError*>(error)) input->SetMessageParameter(text);
    if (engine && error)
      KelM2TuvEngineServices::Get().AddUnsuccessfullObject(engine, face, error);
    else if (error)
      error->Flush();
    return;
  }
  KelM2TuvInputWarning* warning = new KelM2TuvInputWarning(KelM2TuvKeyThinFace2003, static_cast<const double*>(nullptr));
  // The warning names the face it dropped.
  warning->SetMessageParameter(face->GetObjectName(nullptr, false).ConvertToChar());
  if (engine)
    KelM2TuvEngineServices::Get().AddWarning(engine, face, warning);
  else
    warning->Flush();
}

int KelM2TuvObjectAnalyserCorrector::CorrectZEdges() {
  int corrected = 0;
  for (int i = 1; i <= _analysers.Size(); ++i) {
    auto* analyser = AnalyserAt<KelM2TuvEdgeAnalyser>(_analysers, i);
    if (!analyser) continue;
    KelListPtrKelPCurve* list = nullptr;
    short orientation = 2;
    KelM2Tuvzoper* zoper = analyser->GetZoper(list, orientation);
    if (!zoper || !list) continue;
    zoper->ProcessFctLzLarg(list, orientation, KelM2Tuvzoper::Tangent);
    zoper->ProcessFctLzLarg(list, orientation, KelM2Tuvzoper::Curvature);
    zoper->TracePCurveList(2, *list, "::KelM2TuvObjectAnalyserCorrector MEZEDGE ");
    corrected = 1;
  }
  return corrected;
}

int KelM2TuvObjectAnalyserCorrector::ReplacePCurveLists() {
  for (int i = 1; i <= _analysers.Size(); ++i) {
    auto* analyser = AnalyserAt<KelM2TuvEdgeAnalyser>(_analysers, i);
    if (!analyser || analyser->GetMarker()) continue;
    KelListPtrKelPCurve result;
    analyser->GetResultPCurves(result);
    KelListPtrKelPCurve* list = nullptr;
    analyser->GetPCurveList(list);
    if (result.Size() == 0 || !list) continue;
    list->RemoveAll();
    list->Append(result);
  }
  return 0;
}

int KelM2TuvObjectAnalyserCorrector::CorrectGOBP() {
  for (int i = 1; i <= _analysers.Size(); ++i) {
    auto* analyser = AnalyserAt<KelM2TuvGOBPAnalyser>(_analysers, i);
    if (!analyser) KelFatalErrorSimple("GOBP correction of a null or foreign analyser", __FILE__, __LINE__);
    if (!analyser->IsPending()) continue;
    analyser->Relimitation();
    if (KelM2TuvVars::KelM2TuvSplitMakeContours > 1) analyser->Extrapolation();
    analyser->ClearPending();
  }
  return 1;
}

int KelM2TuvObjectAnalyserCorrector::CorrectShellFaces(const KelM2TuvObjectAnalyserCollector* collector,
                                                       const KelM2TuvObjects& faces) {
  if (!collector) return 1;
  KelM2TuvTraceOnly("KelM2TuvObjectAnalyserCorrector::CorrectShellFaces", [&] { collector->Dump(); });
  int result = 1;
  const int statuses[] = {M2TuvAnalyserStatus_MFTHIN, M2TuvAnalyserStatus_MFTHIN1, M2TuvAnalyserStatus_MSHMULTISH};
  for (int status : statuses) {
    KelM2TuvObjects selected;
    collector->SelectPendingOf(selected, status, faces);
    if (selected.Size() == 0) continue;
    const int corrected = KelM2TuvObjectAnalyserCorrector(selected, status).RunCorrector();
    // A face left thin with a contour of no host face, or confused across shells, leaves the
    // shell not made; a face merely thin (MFTHIN) does not change what the shell is.
    if (!corrected && status != M2TuvAnalyserStatus_MFTHIN) result = 0;
  }
  return result;
}

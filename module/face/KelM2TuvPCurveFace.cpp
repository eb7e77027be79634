#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvGeometryEngine.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelPCurve.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

// The p-curve's face half (declared with the p-curve): what it reads of the face, the loop and
// the edge it lies on, so it stands on the face's floor.

int KelM2TuvPCurve::CurrentLevel() const { return _MFace ? _MFace->CurrentLevel() : NoLevel; }

void KelM2TuvPCurve::TraceData(KelUnicodeString& text) const {
  if (_MFace) _MFace->TraceThisNoData(text, nullptr, nullptr);
}

void KelM2TuvPCurve::ForgetLinked(KelM2TuvMigrObject* gone) {
  if (!gone) return;
  if (static_cast<KelM2TuvMigrObject*>(_MFace) == gone) _MFace = nullptr;
  if (static_cast<KelM2TuvMigrObject*>(_surface) == gone) _surface = nullptr;
}

int KelM2TuvPCurve::IsInCurrentLoop() {
  const KelM2TuvLoop* current = KelM2TuvGetCurrentMLoop(GetEngine());
  if (!current) return 0;
  if (_loop) return _loop == current ? 1 : 0;
  // Found the first time through the patches of its face.
  KelM2TuvPatchService* service = _MFace ? _MFace->GetPatchService() : nullptr;
  if (!service || _LPCurves.Size() == 0) return 0;
  bool seen = false;
  for (int i = 1; i <= _LPCurves.Size(); ++i) {
    KelPCurve* pcurve = _LPCurves[i];
    if (!pcurve) {
      if (!seen) return 0;
      continue;
    }
    seen = true;
    if (!service->FindPatchByKey(pcurve->GetSurface())) return 0;
  }
  _loop = current;
  return 1;
}

void KelM2TuvPCurve::SaveMPC(KelM2TuvEdge* edge, KelM2TuvLoop* loop, KelM2TuvFace* face, int a, int b) {
  if (!edge || !loop || !face || _LPCurves.Size() == 0) return;
  const int count = _LPCurves.Size();
  for (int i = 1; i <= count; ++i) {
    KelPCurve* pcurve = _LPCurves[i];
    if (!pcurve) continue;
    // Before the patch level the p-curves are still on the caller's surfaces.
    if (face->CurrentLevel() != KelM2TuvEngineServices::MakeC2Level()) {
      KelM2TuvPatchService* service = face->GetPatchService();
      if (!service || !service->FindPatchByKey(pcurve->GetSurface())) continue;
    }
    KelUnicodeString label;
    CStrObjectNoData(face, label, nullptr, " ");
    CStrObjectNoData(loop, label, nullptr, " ");
    CStrObjectNoData(edge, label, nullptr, " ");
    CStrObjectNoData(this, label, nullptr, "::SaveMPC");
    label.AppendPrintf(" : %d/%d : _SAVE_NGev_ : %d/%d", a, b, i, count);
    GetSaveCollector()->Append(pcurve, label.ConvertToChar());
    if (GetTraceLevel() != 0) OutPrintf("%s\n", label.ConvertToChar());
  }
}

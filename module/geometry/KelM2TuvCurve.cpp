/*
 * Keeps the host curves that stand for an M curve, together with one orientation for the whole
 * list. MakeC2 fills the list on demand; the indexed access and the save read that same list and
 * find no curves before it is filled. The debug check works on whatever list it is handed and
 * needs no object, only a transfer context.
 */
#include "KelM2TuvCurve.h"

#include "KelCheckCurve.h"
#include "KelCurve.h"
#include "KelGevOutput.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelMMMCurveConverter.h"
#include "KelWire.h"
#include "KelXlatorSaveTuvCollector.h"

KEL_IMPLEMENT_CLASS(KelM2TuvCurve, KelM2TuvMigrObject)

KelM2TuvCurve::KelM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurve* mcurve, uint64_t key)
    : KelM2TuvMigrObject(engine, mcurve, KelM2TuvTypeMCV, key) {}

KelM2TuvCurve::KelM2TuvCurve(KelM2TuvEngine* engine, KelMMMCurveConverter* mconverter, uint64_t key)
    : KelM2TuvMigrObject(engine, mconverter, KelM2TuvTypeMCV, key) {}

KelM2TuvCurve::~KelM2TuvCurve() {
  _wire = nullptr;
  _m2tuvWire = nullptr;
  _LCurves.RemoveAll();
}

void KelM2TuvCurve::MakeC2(KelListPtrKelCurve& curves, short& orientation) {
  // Read once per process: a trace level changed after the first call has no effect here.
  static const bool traced = GetTraceLevel() >= 100;
  // The empty list is the mark for "not converted yet", so an M curve that gave no curves is asked
  // again on the next call.
  if (_LCurves.Size() == 0 && GetInterface()) {
    if (traced) {
      KelUnicodeString text("KelM2TuvCurve::MakeC2 ");
      CStrObjectTrace(this, text, nullptr, "\n");
      OutStr(text);
    }
    static_cast<KelMMMCurve*>(GetInterface())->MakeC2(_LCurves, _ori);
  }
  orientation = _ori;
  curves = _LCurves;
  CheckQuality(curves);
}

void KelM2TuvCurve::CheckQuality(KelListPtrKelCurve& curves) {
  static const int check = KelM2TuvVars::MMM_CHECK_GEOMETRY;
  if (check == 0) return;
  CheckCurveList(GetContext(), curves);
}

void KelM2TuvCurve::CheckCurveList(const KelM2TuvTransferContext& context, const KelListPtrKelCurve& curves) {
  KelGeoFactory* factory = context.factory;
  KelSoftwareConfiguration* configuration = context.SoftwareConfiguration();
  KelXlatorSaveTuvCollector collector(20);
  KelUnicodeString errorText;
  KelGevOutput output;
  for (int i = 1; i <= curves.Size(); ++i) {
    KelCurve* curve = curves[i];
    // Null entries are neither saved nor checked; a list of nulls alone leaves the collector empty
    // and writes no files.
    if (!curve) continue;
    collector.Append(curve);
    // One output serves the whole loop; without clearing it, the text of a faulty curve would also
    // carry the messages of the curves before it.
    output.Clear();
    KelCheckCurve checker(factory, configuration, curve, &output);
    checker.Run();
    if (const long errors = checker.GetNumberOfErrors()) {
      ErrPrintf("CheckCurveError : %ld\n", errors);
      errorText.AppendPrintf("Curve Tag : %u\t", curve->GetPersistentTag());
      errorText.Append(output.GetText().c_str());
    }
    if (const long warnings = checker.GetNumberOfWarnings()) ErrPrintf("CheckCurveWarning : %ld\n", warnings);
  }
  if (collector.GetSize() == 0) return;
  // The geometry and the text of the curve check keep these two names, the second one with
  // its "P", as every reader of the debug files knows them.
  SaveNGev("CheckCurveError_", &collector);
  SaveText("CheckPCurveError_", errorText.ConvertToChar());
}

KelCurve* KelM2TuvCurve::GetKelCurve(int i) const {
  if (i < 1 || i > _LCurves.Size()) return nullptr;
  return _LCurves[i];
}

// Once a wire exists it is saved in place of the single curves.
void KelM2TuvCurve::Save() {
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  if (_wire) {
    collector->Append(_wire);
    return;
  }
  for (int i = 1; i <= _LCurves.Size(); ++i) collector->Append(_LCurves[i]);
}

/*
 * Holds the host edge curves of one M edge and answers from them once they have been obtained.
 * MakeC2 fills the list through the M object; GetKelEdgeCurve and Save read what is held and start
 * no conversion, so MakeC2 has to come first.
 */
#include "KelM2TuvEdgeCurve.h"

#include "KelEdgeCurve.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelMMMEdgeCurve.h"
#include "KelXlatorSaveTuvCollector.h"

KEL_IMPLEMENT_CLASS(KelM2TuvEdgeCurve, KelM2TuvMigrObject)

KelM2TuvEdgeCurve::KelM2TuvEdgeCurve(KelM2TuvEngine* engine, KelMMMEdgeCurve* medgeCurve, uint64_t key)
    : KelM2TuvMigrObject(engine, medgeCurve, KelM2TuvTypeCEC, key) {}

KelM2TuvEdgeCurve::~KelM2TuvEdgeCurve() { _LEdgeCurves.RemoveAll(); }

void KelM2TuvEdgeCurve::MakeC2(KelListPtrKelEdgeCurve& edgeCurves, short& orientation) {
  // Read once, at the first call: a later change of the trace level has no effect here.
  static const bool traced = GetTraceLevel() >= 100;
  // An empty answer is not remembered: the next call asks the M object again.
  if (_LEdgeCurves.Size() == 0 && GetInterface()) {
    if (traced) {
      KelUnicodeString text("KelM2TuvEdgeCurve::MakeC2 ");
      CStrObjectTrace(this, text, nullptr, "\n");
      OutStr(text);
    }
    static_cast<KelMMMEdgeCurve*>(GetInterface())->MakeC2(_LEdgeCurves, _ori);
  }
  orientation = _ori;
  edgeCurves = _LEdgeCurves;
  CheckQuality(edgeCurves);
}

void KelM2TuvEdgeCurve::CheckQuality(KelListPtrKelEdgeCurve& edgeCurves) {
  static const int check = KelM2TuvVars::MMM_CHECK_GEOMETRY;
  if (check == 0) return;
  KelListPtrKelCurve curves;
  // The shared check takes plain curves, so the edge curves are passed on as such.
  for (int i = 1; i <= edgeCurves.Size(); ++i) curves.Append(edgeCurves[i]);
  KelM2TuvCurve::CheckCurveList(GetContext(), curves);
}

KelEdgeCurve* KelM2TuvEdgeCurve::GetKelEdgeCurve(int i) const {
  if (i < 1 || i > _LEdgeCurves.Size()) return nullptr;
  return _LEdgeCurves[i];
}

void KelM2TuvEdgeCurve::Save() {
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  for (int i = 1; i <= _LEdgeCurves.Size(); ++i) collector->Append(_LEdgeCurves[i]);
}

/*
 * Holds the caller's edge curves on the host side, while their C2 form and closure are asked of
 * the module.
 */
#include "KelMMMEdgeCurve.h"

#include "KelEdgeCurve.h"

KelMMMEdgeCurve::KelMMMEdgeCurve(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMEdgeCurveType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvEdgeCurve(GetImplEngine(), this, key); });
}

KelMMMEdgeCurve::~KelMMMEdgeCurve() = default;

void KelMMMEdgeCurve::AddEdgeCurve(KelEdgeCurve* edgeCurve) { _edgeCurves.Append(edgeCurve); }

bool KelMMMEdgeCurve::GetC2EdgeCurves(KelListPtrKelEdgeCurve& edgeCurves, short& orientation) {
  // The module may call back the virtual MakeC2 of this object, so a derived class's conversion
  // takes effect here.
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._EdgeCurveMakeC2(self, edgeCurves, orientation); });
}

bool KelMMMEdgeCurve::SetClosureOn() {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._EdgeCurveSetClosureOn(self); });
}

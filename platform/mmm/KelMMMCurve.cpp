/*
 * Holds the caller's curves on the host side and leaves their C2 conversion and closure to the
 * module.
 */
#include "KelMMMCurve.h"

#include "KelCurve.h"

KelMMMCurve::KelMMMCurve(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMCurveType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvCurve(GetImplEngine(), this, key); });
}

// Makes no implementation object: the derived constructor has to call Create itself, as
// KelMMMCurveConverter does.
KelMMMCurve::KelMMMCurve(KelMMMEngine* engine, NoImplementation) : KelMMMObject(engine, KelMMMCurveType) {}

KelMMMCurve::~KelMMMCurve() = default;

void KelMMMCurve::AddCurve(KelCurve* curve) { _curves.Append(curve); }

bool KelMMMCurve::GetC2Curves(KelListPtrKelCurve& curves, short& orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._CurveMakeC2(self, curves, orientation); });
}

bool KelMMMCurve::SetClosureOn() {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._CurveSetClosureOn(self); });
}

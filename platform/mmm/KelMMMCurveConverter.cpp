/*
 * Creates the converter's own kind of implementation object and manages the reference to its one
 * host curve.
 */
#include "KelMMMCurveConverter.h"

#include "KelCurve.h"

KelMMMCurveConverter::KelMMMCurveConverter(KelMMMEngine* engine, std::uint64_t key)
    : KelMMMCurve(engine, NoImplementation{}) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvCurveConverter(GetImplEngine(), this, key); });
}

KelMMMCurveConverter::~KelMMMCurveConverter() { SetCurve(nullptr); }

void KelMMMCurveConverter::SetCurve(KelCurve* curve) {
  // The new curve is referenced before the old one is released, so setting the same curve again
  // cannot drop its last reference.
  if (curve) curve->AddRef();
  if (_curve) _curve->Release();
  _curve = curve;
}

bool KelMMMCurveConverter::GetBuiltCurve(KelCurve*& curve, short& orientation) {
  curve = nullptr;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._CurveConverterBuildCurve(self, curve, orientation); });
}

#include "KelMMMCurveConverter.h"

#include "KelCurve.h"

KelMMMCurveConverter::KelMMMCurveConverter(KelMMMEngine* engine, std::uint64_t key)
    : KelMMMCurve(engine, NoImplementation{}) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvCurveConverter(GetImplEngine(), this, key); });
}

KelMMMCurveConverter::~KelMMMCurveConverter() = default;

void KelMMMCurveConverter::SetCurve(KelCurve* curve) { _curve = KelRef<KelCurve>(curve); }

bool KelMMMCurveConverter::GetBuiltCurve(KelCurve*& curve, short& orientation) {
  curve = nullptr;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._CurveConverterBuildCurve(self, curve, orientation); });
}

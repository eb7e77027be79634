/*
 * Creates a wire in the module and sends it curves one at a time, each with its orientation.
 * Closure is a separate request, and GetCurves takes its list from the module, not from this
 * class.
 */
#include "KelMMMWire.h"

#include "KelMMMCurve.h"

KelMMMWire::KelMMMWire(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMWireType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvWire(GetImplEngine(), this, key); });
}

bool KelMMMWire::AddCurve(KelMMMCurve* curve, int orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._WireAddCurve(self, RequiredImplOf(curve, KelMMMCurveType), orientation); });
}

bool KelMMMWire::SetClosureOn() {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._WireSetClosureOn(self); });
}

bool KelMMMWire::GetCurves(KelMMMObjects& curves) const { return AppendList(&KelBridgeM2Tuv::_WireGetCurves, curves); }

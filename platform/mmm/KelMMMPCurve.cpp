/*
 * Creates the module's p-curve object for a key and asks it for the C2 form, while the host
 * p-curves stay in a list on this side.
 */
#include "KelMMMPCurve.h"

#include "KelPCurve.h"

KelMMMPCurve::KelMMMPCurve(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMPCurveType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvPCurve(GetImplEngine(), this, key); });
}

// Creates no implementation object; the derived constructor has to call Create itself.
KelMMMPCurve::KelMMMPCurve(KelMMMEngine* engine, NoImplementation) : KelMMMObject(engine, KelMMMPCurveType) {}

KelMMMPCurve::~KelMMMPCurve() = default;

void KelMMMPCurve::AddPCurve(KelPCurve* pcurve) { _pcurves.Append(pcurve); }

bool KelMMMPCurve::GetC2PCurves(KelListPtrKelPCurve& pcurves, short& orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._PCurveMakeC2(self, pcurves, orientation); });
}

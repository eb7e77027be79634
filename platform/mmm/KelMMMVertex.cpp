/*
 * Creates a vertex in the module and passes its point and tolerance there; no copy is kept in this
 * class, so both getters ask the module.
 */
#include "KelMMMVertex.h"

#include "KelMathPoint.h"

KelMMMVertex::KelMMMVertex(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMVertexType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvVertex(GetImplEngine(), this, key); });
}

bool KelMMMVertex::SetPoint(const KelMathPoint& point) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._VertexSetPoint(self, point); });
}

bool KelMMMVertex::SetTolerance(double tolerance) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._SetVertexTolerance(self, tolerance); });
}

bool KelMMMVertex::GetTolerance(double& tolerance) const {
  // Set before the request, so the caller reads a defined value even if the module call is not
  // reached.
  tolerance = 0.0;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { tolerance = b._GetVertexTolerance(self); });
}

bool KelMMMVertex::HasTolerance(bool& has) const {
  has = false;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { has = b._HasVertexTolerance(self) != 0; });
}

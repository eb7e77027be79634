/*
 * Resolves an extremity's M edge, asking the v-edge only without one.
 */
#include "KelM2TuvExtremityData.h"

#include "KelM2TuvVEdge.h"

KelM2TuvEdge* KelM2TuvExtremityData::GetResolvedEdge() const {
  if (edge) return edge;
  return vedge ? vedge->GetMEdge() : nullptr;
}

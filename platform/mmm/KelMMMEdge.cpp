/*
 * Builds up an M edge in the module: each method turns the M objects it is given into their
 * implementation objects and passes them to the bridge with the edge's own. Orientations, ends and
 * sharpness values go through unchanged, without a range check here.
 */
#include "KelMMMEdge.h"

#include "KelMMMEdgeCurve.h"
#include "KelMMMPCurve.h"
#include "KelMMMVertex.h"

KelMMMEdge::KelMMMEdge(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMEdgeType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvEdge(GetImplEngine(), this, key); });
}

bool KelMMMEdge::AddPCurve(KelMMMPCurve* pcurve, int orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._EdgeAddPCurve(self, RequiredImplOf(pcurve, KelMMMPCurveType), orientation); });
}

bool KelMMMEdge::AddEdgeCurve(KelMMMEdgeCurve* edgeCurve, int orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) {
    b._EdgeAddEdgeCurve(self, RequiredImplOf(edgeCurve, KelMMMEdgeCurveType), orientation);
  });
}

bool KelMMMEdge::SetVertices(KelMMMVertex* startVertex, KelMMMVertex* endVertex) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) {
    // Both vertices are resolved before the bridge is called, so if either fails, neither is set.
    b._EdgeSetVertices(self, RequiredImplOf(startVertex, KelMMMVertexType), RequiredImplOf(endVertex, KelMMMVertexType));
  });
}

bool KelMMMEdge::SetTolerancedVertex(KelMMMVertex* vertex, short end) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._EdgeSetTolerancedVertex(self, RequiredImplOf(vertex, KelMMMVertexType), end); });
}

bool KelMMMEdge::SetSharpness(short sharpness1, short sharpness2) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._EdgeSetSharpness(self, sharpness1, sharpness2); });
}

bool KelMMMEdge::GetPCurves(KelMMMObjects& pcurves) const {
  // The member pointer chooses the bridge function that AppendList uses to fill the list.
  return AppendList(&KelBridgeM2Tuv::_EdgeGetPCurves, pcurves);
}

/*
 * Builds a body with one wire by walking a list of curves and tying each new edge to the one
 * before through a shared vertex. The constructor filters the input into three parallel vectors,
 * RunOperator creates the result body, and the static MakeWire does the linking with BindEnd, also
 * for callers that bring their own body. SetClosed has to come before the run, which is when the
 * flag is read.
 */
#include "KelTopWireOperator.h"

#include "KelBody.h"
#include "KelCurve.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelMacroPoint.h"
#include "KelNullTrap.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSimCurve.h"
#include "KelVertex.h"
#include "KelWire.h"

KEL_IMPLEMENT_CLASS(KelTopWireOperator, KelTopOperator)

KelTopWireOperator::KelTopWireOperator(KelGeoFactory* factory, const KelTopData* topData, int count,
                                       KelCurve* const* curves, const KelCrvLimits* limits, const short* orientations)
    : KelTopOperator(factory, topData, 1) {
  for (int i = 0; i < count; ++i) {
    // Skipping a null curve in all three vectors keeps them aligned, while the caller's limits and
    // orientations still need a slot for it.
    if (!curves || !curves[i]) continue;
    _curves.push_back(curves[i]);
    _limits.push_back(limits ? limits[i] : curves[i]->GetLimits());
    // Only the sign counts: -5 becomes -1, while 0, 3 or a missing array give 1.
    _orientations.push_back(orientations && orientations[i] < 0 ? -1 : 1);
  }
}

int KelTopWireOperator::RunOperator() {
  KEL_NULLTRAP(GetFactory());
  KelBody* body = KelBody::Create(GetFactory());
  // Set before the wire is built, so the operator already holds the body if MakeWire throws.
  SetResult(body);
  _wire = MakeWire(body, _curves, _limits, _orientations, _closed);
  return 0;
}

namespace {

// The vertex at the edge's end, made when the chain has none there yet; the vertex's macro
// point takes the edge's point on edge curve at that end.
KelVertex* BindEnd(KelBody* body, KelEdge* edge, int side, KelVertex* vertex, const KelCrvParam& param) {
  KelGeoFactory* factory = body->GetContainer();
  if (!vertex) {
    vertex = body->CreateVertex();
    vertex->SetPoint(factory->CreateMacroPoint(), 1);
  }
  // Made for a shared vertex too, so its macro point gathers one point from each edge end that
  // meets there.
  KelPointOnEdgeCurve* point = factory->CreatePointOnEdgeCurve(edge->GetCurve(), param);
  vertex->GetMacroPoint()->AddPoint(point);
  edge->SetVertex(vertex, side);
  vertex->SetPointOnEdgeCurve(edge, point, side);
  return vertex;
}

}  // namespace

KelWire* KelTopWireOperator::MakeWire(KelBody* body, const std::vector<KelCurve*>& curves,
                                      const std::vector<KelCrvLimits>& limits, const std::vector<int>& orientations,
                                      bool closed) {
  KEL_NULLTRAP(body);
  KelGeoFactory* factory = body->GetContainer();
  KEL_NULLTRAP(factory);
  // With no curves the loop is skipped and the wire is returned without edges.
  KelWire* wire = body->CreateWire();
  body->AddDomain(wire, 3);
  KelVertex* first = nullptr;
  KelVertex* chainEnd = nullptr;
  for (size_t i = 0; i < curves.size(); ++i) {
    KelCurve* curve = curves[i];
    KelEdgeCurve* edgeCurve = curve->IsATypeOf(KelEdgeCurveTypeCode)
                                  ? static_cast<KelEdgeCurve*>(curve)
                                  : factory->GetProtectedInterface()->CreateSimCurve(curve);
    KelEdge* edge = body->CreateEdge();
    edge->SetCurve(edgeCurve, 1);
    // The limits are parameters of the member curve, whereas the end points need the edge curve's
    // own.
    const KelCrvParam low = edgeCurve->ConvertFromMember(1, limits[i].GetStartParam());
    const KelCrvParam high = edgeCurve->ConvertFromMember(1, limits[i].GetEndParam());
    // With orientations 1, -1, 1 the second edge is entered at its end side with high and left at
    // its start side with low.
    const int o = orientations[i];
    const bool last = i + 1 == curves.size();
    // The wire enters the edge at its oriented start and leaves at its oriented end.
    KelVertex* in = BindEnd(body, edge, o > 0 ? KelEdge::StartSide : KelEdge::EndSide, chainEnd, o > 0 ? low : high);
    if (!first) first = in;
    // Passing first instead of null closes the wire; a single closed curve gets the same vertex at
    // both ends.
    chainEnd = BindEnd(body, edge, o > 0 ? KelEdge::EndSide : KelEdge::StartSide, closed && last ? first : nullptr,
                       o > 0 ? high : low);
    wire->AddEdge(edge, o);
  }
  return wire;
}

KelTopWireOperator* KelCreateTopWire(KelGeoFactory* factory, const KelTopData* topData, int count, KelCurve* const* curves,
                                     const KelCrvLimits* limits, const short* orientations) {
  return new KelTopWireOperator(factory, topData, count, curves, limits, orientations);
}

#include "KelTopologicalOperator.h"

#include <algorithm>
#include <vector>

#include "KelBody.h"
#include "KelDomain.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelMacroPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRef.h"
#include "KelTopError.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelTopologicalOperator, KelTopOperator)

namespace {

// Points of the edge's curve over its span, from its start to its end.
std::vector<KelMathPoint> Samples(const KelEdge* edge, int count) {
  KelCrvParam s, e;
  edge->GetSpan(s, e);
  std::vector<KelMathPoint> points;
  for (int i = 0; i < count; ++i) {
    KelCrvParam t;
    t.SetParam(double(i) / (count - 1), s, e);
    points.push_back(edge->GetCurve()->EvalPoint(t));
  }
  return points;
}

// The distance from the point to the edge's curve over its span: the nearest of dense
// samples, refined by golden section between its neighbours.
double DistanceToEdge(const KelMathPoint& p, const KelEdge* edge) {
  KelCrvParam s, e;
  edge->GetSpan(s, e);
  auto at = [&](double ratio) {
    KelCrvParam t;
    t.SetParam(ratio, s, e);
    return p.DistanceTo(edge->GetCurve()->EvalPoint(t));
  };
  const int n = 64;
  int best = 0;
  for (int i = 1; i <= n; ++i)
    if (at(double(i) / n) < at(double(best) / n)) best = i;
  double lo = double(std::max(best - 1, 0)) / n, hi = double(std::min(best + 1, n)) / n;
  const double golden = 0.6180339887498949;
  for (int k = 0; k < 60; ++k) {
    const double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    if (at(a) < at(b)) hi = b; else lo = a;
  }
  return std::min(at((lo + hi) / 2), at(double(best) / n));
}

}  // namespace

KelTopologicalOperator::KelTopologicalOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body)
    : KelTopOperator(factory, topData), _body(body) {}

void KelTopologicalOperator::Journal(const KelGeometry* from, const KelGeometry* to) {
  if (KelGevJournalList* journal = GetTopData()->GetJournal()) journal->Report(KelGevJournal::Modification, from, to);
}

KelEdgeCurve* KelTopologicalOperator::ComputeMerge(KelEdge* kept, KelEdge* merged, double tolerance, int) {
  KEL_NULLTRAP(kept);
  KEL_NULLTRAP(merged);
  if (kept == merged) return kept->GetCurve();
  if (!kept->GetCurve() || !merged->GetCurve())
    KEL_TOP_THROW(KelTopError::InvalidBodyId, "edges without curve cannot be merged");
  const std::vector<KelMathPoint> k = Samples(kept, 2), m = Samples(merged, 9);
  const int sense = m.front().DistanceTo(k.front()) + m.back().DistanceTo(k.back()) <=
                            m.front().DistanceTo(k.back()) + m.back().DistanceTo(k.front())
                        ? 1
                        : -1;
  for (const KelMathPoint& p : m)
    if (DistanceToEdge(p, kept) > tolerance)
      KEL_TOP_THROW(KelTopError::InvalidBodyId, "edges " + std::to_string(kept->GetPersistentTag()) + " and " +
                                                    std::to_string(merged->GetPersistentTag()) + " are not confused");
  KelRef<KelEdge> hold(merged);
  // Ends first: the kept edge's vertices take the merged edge's ends.
  for (int side = KelEdge::StartSide; side >= KelEdge::EndSide; side -= 2) {
    KelVertex* target = kept->GetVertex(side * sense);
    KelVertex* source = merged->GetVertex(side);
    if (target && source && target != source) MergeVertices(target, source, 0, nullptr, nullptr);
  }
  // Uses in loops and wires.
  while (merged->GetNbUsers()) {
    KelDomain* domain = merged->GetUser(1);
    const int position = domain->FindCell(merged);
    domain->ReplaceCell(position, kept, domain->GetOrientation(position) * sense);
  }
  // P-curves, now serving uses of the kept edge.
  for (int i = 1; i <= merged->GetNbPCurves(); ++i) {
    KelFace* face = nullptr;
    int orientation = 0;
    KelPCurve* pcurve = merged->GetPCurve(i, &face, &orientation);
    KelPointOnEdgeCurve *start = nullptr, *end = nullptr;
    merged->GetPCurvePoints(i, start, end);
    kept->AddPCurve(face, pcurve, orientation * sense, sense > 0 ? start : end, sense > 0 ? end : start);
  }
  while (merged->GetNbPCurves()) {
    KelFace* face = nullptr;
    merged->GetPCurve(1, &face);
    merged->RemovePCurves(face);
  }
  merged->SetVertex(nullptr, KelEdge::StartSide);
  merged->SetVertex(nullptr, KelEdge::EndSide);
  Journal(merged, kept);
  if (KelGeoFactory* factory = merged->GetContainer()) factory->Remove(merged);
  return kept->GetCurve();
}

int KelTopologicalOperator::MergeVertices(KelVertex* kept, KelVertex* merged, int, KelListPtrKelCell* modified,
                                          KelListPtrKelCell* deleted) {
  KEL_NULLTRAP(kept);
  KEL_NULLTRAP(merged);
  if (kept == merged) return 0;
  KelRef<KelVertex> hold(merged);
  struct End {
    KelEdge* edge;
    int side;
    KelRef<KelPointOnEdgeCurve> point;
  };
  std::vector<End> ends;
  for (int i = 1; i <= merged->GetNbEdges(); ++i) {
    int side = 0;
    KelEdge* edge = merged->GetEdge(i, &side);
    ends.push_back({edge, side, KelRef<KelPointOnEdgeCurve>(merged->GetPointOnEdgeCurve(edge, side))});
  }
  for (End& end : ends) {
    end.edge->SetVertex(kept, end.side);
    kept->SetPointOnEdgeCurve(end.edge, end.point.Get(), end.side);
    if (modified && !modified->Locate(end.edge)) modified->Append(end.edge);
  }
  if (KelMacroPoint* from = merged->GetMacroPoint()) {
    if (KelMacroPoint* to = kept->GetMacroPoint()) {
      for (int i = 1; i <= from->GetNumberOfPoints(); ++i) to->AddPoint(from->GetPoint(i));
    } else {
      kept->SetPoint(from, 1);
    }
  }
  if (deleted) deleted->Append(merged);
  Journal(merged, kept);
  if (KelGeoFactory* factory = merged->GetContainer()) factory->Remove(merged);
  return 1;
}

int KelTopologicalOperator::SplitEdge(KelEdge*, KelFace*, KelListPtrKelEdge&, KelRawCollint&) {
  KelFatalErrorSimple("KelTopologicalOperator::SplitEdge is not built", __FILE__, __LINE__);
}

void KelTopologicalOperator::DisconnectShell(KelShell*, int) {
  KelFatalErrorSimple("KelTopologicalOperator::DisconnectShell is not built", __FILE__, __LINE__);
}

void KelTopologicalOperator::CleanDisconnectInfo(KelShell*) {
  KelFatalErrorSimple("KelTopologicalOperator::CleanDisconnectInfo is not built", __FILE__, __LINE__);
}

void KelTopologicalOperator::ForceActivate(KelBody* body) { KelCXForceActivate(body); }

#include "KelTopologicalOperator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>

#include "KelBody.h"
#include "KelCell.h"
#include "KelDomain.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGevJournalList.h"
#include "KelMacroPoint.h"
#include "KelLoop.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelShell.h"
#include "KelSurParam.h"
#include "KelSurface.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRef.h"
#include "KelTopError.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelTopologicalOperator, KelTopOperator)

namespace {

// The ratio in [0, 1] of the point of the curve nearest to p, the curve given by its points
// at ratios: the nearest of dense samples, refined by golden section between its neighbours.
double NearestRatio(const std::function<KelMathPoint(double)>& curve, const KelMathPoint& p, double& distance) {
  auto at = [&](double ratio) { return p.DistanceTo(curve(ratio)); };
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
  double ratio = (lo + hi) / 2;
  if (at(double(best) / n) < at(ratio)) ratio = double(best) / n;
  distance = at(ratio);
  return ratio;
}

// The edge's curve over its span, by ratio from its start to its end.
std::function<KelMathPoint(double)> EdgePoints(const KelEdge* edge) {
  KelCrvParam s, e;
  edge->GetSpan(s, e);
  return [edge, s, e](double ratio) {
    KelCrvParam t;
    t.SetParam(ratio, s, e);
    return edge->GetCurve()->EvalPoint(t);
  };
}

// Points of the edge's curve over its span, from its start to its end.
std::vector<KelMathPoint> Samples(const KelEdge* edge, int count) {
  const auto points = EdgePoints(edge);
  std::vector<KelMathPoint> samples;
  for (int i = 0; i < count; ++i) samples.push_back(points(double(i) / (count - 1)));
  return samples;
}

double DistanceToEdge(const KelMathPoint& p, const KelEdge* edge) {
  double distance = 0;
  NearestRatio(EdgePoints(edge), p, distance);
  return distance;
}

// The squared distance in the parameter plane, taken as given (no period folded).
double SquareDistanceUV(const KelSurParam& p, const KelSurParam& q) {
  const double du = p.GetParamU() - q.GetParamU(), dv = p.GetParamV() - q.GetParamV();
  return du * du + dv * dv;
}

// The position in the loop of the use that starts at the vertex and whose p-curve on the face
// comes nearest to the point of the parameter plane (a seam's use takes its own p-curve, the one
// of its orientation); 0 when no use starts at the vertex.
int FindUseNear(KelLoop* loop, KelFace* face, const KelVertex* vertex, const KelSurParam& where) {
  int best = 0;
  double nearest = 0;
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    int o = 0;
    const KelEdge* e = loop->GetEdge(i, &o);
    if (e->GetOrientedStart(o) != vertex) continue;
    const KelPCurve* own = nullptr;
    for (int k = 1; k <= e->GetNbPCurves(); ++k) {
      KelFace* on = nullptr;
      int orientation = 0;
      const KelPCurve* pc = e->GetPCurve(k, &on, &orientation);
      if (on != face) continue;
      if (!own || orientation == o) own = pc;
    }
    if (!own) continue;
    const double d = std::min(SquareDistanceUV(own->EvalSurParam(own->GetStartParam()), where),
                              SquareDistanceUV(own->EvalSurParam(own->GetEndParam()), where));
    if (!best || d < nearest) {
      best = i;
      nearest = d;
    }
  }
  return best;
}

// Moves the p-curves of the edge on one face to another: all of them, or, for an edge that
// still bounds the first face (a seam whose other use stays), the one of the moving use only.
void MovePCurves(KelEdge* edge, int useOrientation, bool shared, KelFace* from, KelFace* to) {
  struct Entry {
    KelRef<KelPCurve> pcurve;
    int orientation;
    KelRef<KelPointOnEdgeCurve> start, end;
  };
  std::vector<Entry> entries;
  for (int i = 1; i <= edge->GetNbPCurves(); ++i) {
    KelFace* on = nullptr;
    int o = 0;
    KelPCurve* pc = edge->GetPCurve(i, &on, &o);
    if (on != from) continue;
    KelPointOnEdgeCurve *s = nullptr, *t = nullptr;
    edge->GetPCurvePoints(i, s, t);
    entries.push_back({KelRef<KelPCurve>(pc), o, KelRef<KelPointOnEdgeCurve>(s), KelRef<KelPointOnEdgeCurve>(t)});
  }
  if (entries.empty()) return;
  edge->RemovePCurves(from);
  for (const Entry& x : entries) {
    const bool moves = !shared || x.orientation == useOrientation;
    edge->AddPCurve(moves ? to : from, x.pcurve.Get(), x.orientation, x.start.Get(), x.end.Get());
  }
}

// The times the loop winds round the point in its face's parameter plane, counterclockwise
// counted positive: its uses' p-curves sampled in the loop's sense, each passage from one to
// the next the straight run between their ends (along a pole). 0 when a p-curve is missing.
int WindingAround(const KelLoop* loop, const KelSurParam& point) {
  constexpr int samples = 64;
  std::vector<KelSurParam> polygon;
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    int sense = 0;
    const KelPCurve* pcurve = loop->GetUsePCurve(i, sense);
    if (!pcurve || !sense) return 0;
    const double a = pcurve->GetStartParam().GetParam(), b = pcurve->GetEndParam().GetParam();
    for (int k = 0; k <= samples; ++k) {
      const double r = static_cast<double>(sense > 0 ? k : samples - k) / samples;
      polygon.push_back(pcurve->EvalSurParam(KelCrvParam(a + (b - a) * r)));
    }
  }
  double turned = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const KelSurParam& p = polygon[i];
    const KelSurParam& q = polygon[(i + 1) % polygon.size()];
    const double x1 = p.GetParamU() - point.GetParamU(), y1 = p.GetParamV() - point.GetParamV();
    const double x2 = q.GetParamU() - point.GetParamU(), y2 = q.GetParamV() - point.GetParamV();
    turned += std::atan2(x1 * y2 - y1 * x2, x1 * x2 + y1 * y2);
  }
  return static_cast<int>(std::lround(turned / (2 * KelPI)));
}

// Whether the loop encloses the point in its face's parameter plane, the point taken in any
// period of a periodic surface next to its own: a hole may be drawn one period off its face's
// outer loop.
bool Encloses(const KelLoop* loop, const KelSurface* surface, const KelSurParam& point) {
  const double pu = surface && surface->IsPeriodicU() ? surface->GetPeriodU() : 0;
  const double pv = surface && surface->IsPeriodicV() ? surface->GetPeriodV() : 0;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      if ((i && pu <= 0) || (j && pv <= 0)) continue;
      KelSurParam shifted(point.GetParamU() + i * pu, point.GetParamV() + j * pv);
      if (WindingAround(loop, shifted) != 0) return true;
    }
  return false;
}

// The face's other loops, its holes, that lie in the new piece rather than in the one the face
// keeps go to the piece, with their p-curves: a cut leaves every hole inside one of the two.
// A hole neither piece encloses clearly (drawn across the cut) stays where it was.
void MoveHolesInside(KelFace* face, const KelLoop* kept, KelFace* other, const KelLoop* otherLoop) {
  const KelSurface* surface = face->GetSurface();
  std::vector<KelRef<KelLoop>> moving;
  for (int l = 1; l <= face->GetNbLoops(); ++l) {
    KelLoop* hole = face->GetLoop(l);
    if (hole == kept || !hole->GetNbEdges()) continue;
    int sense = 0;
    const KelPCurve* pcurve = hole->GetUsePCurve(1, sense);
    if (!pcurve) continue;
    const KelSurParam at =
        pcurve->EvalSurParam(KelCrvParam((pcurve->GetStartParam().GetParam() + pcurve->GetEndParam().GetParam()) / 2));
    if (!Encloses(kept, surface, at) && Encloses(otherLoop, surface, at)) moving.emplace_back(hole);
  }
  for (const KelRef<KelLoop>& hole : moving) {
    face->RemoveDomain(hole.Get());
    other->AddDomain(hole.Get(), 10);
    for (int i = 1; i <= hole->GetNbEdges(); ++i) {
      int orientation = 0;
      KelEdge* edge = hole->GetEdge(i, &orientation);
      MovePCurves(edge, orientation, face->IsBoundedBy(edge), face, other);
    }
  }
}

}  // namespace

KelTopologicalOperator::KelTopologicalOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body)
    : KelTopOperator(factory, topData), _body(body) {}

KelTopologicalOperator::~KelTopologicalOperator() = default;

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
  double deviation = 0;
  for (const KelMathPoint& p : m) {
    const double distance = DistanceToEdge(p, kept);
    if (distance > tolerance)
      KEL_TOP_THROW(KelTopError::InvalidBodyId, "edges " + std::to_string(kept->GetPersistentTag()) + " and " +
                                                    std::to_string(merged->GetPersistentTag()) + " are not confused");
    deviation = std::max(deviation, distance);
  }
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
  // The merged edge's p-curves now bound faces along the kept edge's curve, as far from it as
  // the merged edge ran: the kept edge's tolerance grows to cover them.
  kept->GetCurve()->RaiseMaxGap(deviation);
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

KelEdge* KelTopologicalOperator::SplitAt(KelEdge* edge, double ratio, KelVertex* vertex) {
  KEL_NULLTRAP(_body);
  KelGeoFactory* factory = GetFactory() ? GetFactory() : edge->GetContainer();
  KEL_NULLTRAP(factory);
  KelEdgeCurve* curve = edge->GetCurve();
  KelCrvParam s, e, t;
  edge->GetSpan(s, e);
  t.SetParam(ratio, s, e);
  const KelMathPoint at = curve->EvalPoint(t);
  // The p-curves first, while the edge still spans its whole length.
  struct Piece {
    KelFace* face;
    int orientation;
    KelPCurve* first;
    KelPCurve* second;
  };
  std::vector<Piece> pieces;
  for (int i = 1; i <= edge->GetNbPCurves(); ++i) {
    KelFace* face = nullptr;
    int orientation = 0;
    const KelPCurve* pcurve = edge->GetPCurve(i, &face, &orientation);
    const KelCrvParam low = pcurve->GetStartParam(), high = pcurve->GetEndParam();
    double distance = 0;
    const double r = NearestRatio(
        [&](double x) {
          KelCrvParam p;
          p.SetParam(x, low, high);
          return pcurve->EvalPoint(p);
        },
        at, distance);
    KelCrvParam cut;
    cut.SetParam(r, low, high);
    Handle(Geom2d_Curve) c2d = KelOcctPCurve2d(pcurve);
    KelPCurve* lowPart = KelOcctMakePCurve(factory, pcurve->GetSurface(), c2d, low.GetParam(), cut.GetParam());
    KelPCurve* highPart = KelOcctMakePCurve(factory, pcurve->GetSurface(), c2d, cut.GetParam(), high.GetParam());
    const bool along = edge->GetPCurveSense(pcurve) >= 0;
    pieces.push_back({face, orientation, along ? lowPart : highPart, along ? highPart : lowPart});
  }
  KelPointOnEdgeCurve* point = factory->CreatePointOnEdgeCurve(curve, t);
  if (KelMacroPoint* macro = vertex->GetMacroPoint()) macro->AddPoint(point);
  KelEdge* piece = _body->CreateEdge();
  piece->SetCurve(curve, edge->GetCurveOrientation());
  KelRef<KelVertex> end(edge->GetVertex(KelEdge::EndSide));
  KelRef<KelPointOnEdgeCurve> endPoint(end ? end->GetPointOnEdgeCurve(edge, KelEdge::EndSide) : nullptr);
  edge->SetVertex(vertex, KelEdge::EndSide);
  vertex->SetPointOnEdgeCurve(edge, point, KelEdge::EndSide);
  piece->SetVertex(vertex, KelEdge::StartSide);
  vertex->SetPointOnEdgeCurve(piece, point, KelEdge::StartSide);
  if (end) {
    piece->SetVertex(end.Get(), KelEdge::EndSide);
    end->SetPointOnEdgeCurve(piece, endPoint.Get(), KelEdge::EndSide);
  }
  for (const Piece& p : pieces) {
    edge->AddPCurve(p.face, p.first, p.orientation);
    piece->AddPCurve(p.face, p.second, p.orientation);
  }
  // Every use of the edge runs through both pieces: the new one after it along the edge.
  std::vector<KelDomain*> users;
  for (int i = 1; i <= edge->GetNbUsers(); ++i)
    if (std::find(users.begin(), users.end(), edge->GetUser(i)) == users.end()) users.push_back(edge->GetUser(i));
  for (KelDomain* domain : users)
    for (int position = domain->GetNbCells(); position >= 1; --position) {
      if (domain->GetCell(position) != edge) continue;
      const int orientation = domain->GetOrientation(position);
      domain->InsertCell(orientation > 0 ? position + 1 : position, piece, orientation);
    }
  Journal(edge, edge);
  Journal(edge, piece);
  return piece;
}

int KelTopologicalOperator::SplitEdge(KelEdge* edge, KelFace* face, KelListPtrKelEdge& results, KelRawCollint& flags) {
  try {
    return SplitEdgeEnds(edge, face, results, flags);
  } catch (const Standard_Failure& failure) {
    KEL_TOP_THROW(KelTopError::OcctFailureId, std::string("SplitEdge : ") + failure.GetMessageString());
  }
}

int KelTopologicalOperator::SplitEdgeEnds(KelEdge* edge, KelFace* face, KelListPtrKelEdge& results,
                                          KelRawCollint& flags) {
  KEL_NULLTRAP(edge);
  KEL_NULLTRAP(face);
  if (!edge->GetCurve()) KEL_TOP_THROW(KelTopError::InvalidBodyId, "a cut without curve");
  for (int side = KelEdge::StartSide; side >= KelEdge::EndSide; side -= 2) {
    KelVertex* end = edge->GetVertex(side);
    KelMathPoint p;
    if (!end || !end->GetCoord(p)) KEL_TOP_THROW(KelTopError::InvalidBodyId, "a cut without its vertices");
    KelListPtrKelCell bounding;
    face->GetBoundingCells(bounding);
    KelVertex* at = nullptr;
    for (int i = 1; i <= bounding.Size() && !at; ++i) {
      if (bounding[i] == edge) continue;
      for (int s : {KelEdge::StartSide, KelEdge::EndSide}) {
        KelVertex* v = static_cast<KelEdge*>(bounding[i])->GetVertex(s);
        KelMathPoint q;
        if (v && v != end && v->GetCoord(q) && q.DistanceTo(p) <= v->GetTolerance() + end->GetTolerance()) at = v;
      }
    }
    if (at) {
      MergeVertices(at, end, 0, nullptr, nullptr);
      continue;
    }
    KelEdge* split = nullptr;
    double ratio = 0;
    for (int i = 1; i <= bounding.Size() && !split; ++i) {
      auto* e = static_cast<KelEdge*>(bounding[i]);
      if (e == edge || !e->GetCurve()) continue;
      double distance = 0;
      const double r = NearestRatio(EdgePoints(e), p, distance);
      if (distance <= end->GetTolerance() + std::max(KelCell::ResolutionOf(e), e->GetCurve()->GetMaxGap())) {
        split = e;
        ratio = r;
      }
    }
    if (!split) KEL_TOP_THROW(KelTopError::InvalidBodyId, "the cut " + KelTopNamed(edge) + " does not end on the boundary of " + KelTopNamed(face));
    results.Append(SplitAt(split, ratio, end));
    flags.Append(0);
  }
  _cuts.push_back({KelRef<KelFace>(face), KelRef<KelEdge>(edge)});
  return results.Size();
}

void KelTopologicalOperator::Disconnect(KelShell* shell, KelFace* face, KelEdge* cut) {
  KEL_NULLTRAP(_body);
  const KelVertex* a = cut->GetVertex(KelEdge::StartSide);
  const KelVertex* b = cut->GetVertex(KelEdge::EndSide);
  KelLoop* loop = nullptr;
  int ia = 0, ib = 0;
  for (int l = 1; l <= face->GetNbLoops() && !loop; ++l) {
    KelLoop* candidate = face->GetLoop(l);
    ia = ib = 0;
    for (int i = 1; i <= candidate->GetNbEdges(); ++i) {
      int o = 0;
      const KelEdge* e = candidate->GetEdge(i, &o);
      if (!ia && e->GetOrientedStart(o) == a) ia = i;
      if (!ib && e->GetOrientedStart(o) == b) ib = i;
    }
    if (ia && ib) loop = candidate;
  }
  if (!loop) KEL_TOP_THROW(KelTopError::InvalidBodyId, "no loop of " + KelTopNamed(face) + " runs through both ends of its cut");
  // A cut closed on one vertex (across a face closed both ways) meets the loop where the vertex
  // stands twice: at the cut's start on one side of the seam and at its end on the other. The
  // two places are told apart in the parameter plane.
  if (a == b) {
    KelPCurve* along = cut->GetPCurve(face);
    if (!along) KEL_TOP_THROW(KelTopError::InvalidBodyId, "the cut " + KelTopNamed(cut) + " has no p-curve on " + KelTopNamed(face));
    const KelSurParam from = along->EvalSurParam(along->GetStartParam());
    const KelSurParam to = along->EvalSurParam(along->GetEndParam());
    const int at = FindUseNear(loop, face, a, from), back = FindUseNear(loop, face, a, to);
    if (!at || !back || at == back)
      KEL_TOP_THROW(KelTopError::InvalidBodyId, "the closed cut " + KelTopNamed(cut) + " does not divide " + KelTopNamed(face));
    ia = at;
    ib = back;
  }
  // The uses from a to b, and from b back to a.
  struct Use {
    KelRef<KelEdge> edge;
    int orientation;
  };
  std::vector<Use> toB, toA;
  const int n = loop->GetNbEdges();
  for (int k = 0; k < n; ++k) {
    const int i = (ia - 1 + k) % n + 1;
    int o = 0;
    KelEdge* e = loop->GetEdge(i, &o);
    const bool first = (ib > ia) ? (i >= ia && i < ib) : (i >= ia || i < ib);
    (first ? toB : toA).push_back({KelRef<KelEdge>(e), o});
  }
  KelPCurve* cutCurve = cut->GetPCurve(face);
  if (!cutCurve) KEL_TOP_THROW(KelTopError::InvalidBodyId, "the cut " + KelTopNamed(cut) + " has no p-curve on " + KelTopNamed(face));
  KelRef<KelPCurve> heldCut(cutCurve);
  while (loop->GetNbCells()) loop->RemoveCell(loop->GetCell(loop->GetNbCells()));
  for (const Use& u : toB) loop->AddEdge(u.edge.Get(), u.orientation);
  loop->AddEdge(cut, -1);

  KelFace* other = _body->CreateFace();
  other->SetSurface(face->GetSurface(), face->GetSurfaceOrientation());
  KelLoop* otherLoop = _body->CreateLoop(1);
  other->AddDomain(otherLoop, 10);
  for (const Use& u : toA) otherLoop->AddEdge(u.edge.Get(), u.orientation);
  otherLoop->AddEdge(cut, 1);
  // P-curves go with their uses: all of an edge's that now bounds the new face only, the one of
  // its use there for an edge (a seam) that bounds both.
  for (const Use& u : toA) {
    const bool shared = std::any_of(toB.begin(), toB.end(), [&](const Use& v) { return v.edge.Get() == u.edge.Get(); });
    MovePCurves(u.edge.Get(), u.orientation, shared, face, other);
  }
  cut->RemovePCurves(face);
  cut->AddPCurve(face, cutCurve, -1);
  cut->AddPCurve(other, cutCurve, 1);
  MoveHolesInside(face, loop, other, otherLoop);
  shell->AddFace(other, shell->GetFaceOrientation(face) ? shell->GetFaceOrientation(face) : 1);
  Journal(face, face);
  Journal(face, other);
}

void KelTopologicalOperator::DisconnectShell(KelShell* shell, int) {
  KEL_NULLTRAP(shell);
  for (Cut& c : _cuts)
    if (shell->FindCell(c.face.Get())) Disconnect(shell, c.face.Get(), c.edge.Get());
}

void KelTopologicalOperator::CleanDisconnectInfo(KelShell* shell) {
  KEL_NULLTRAP(shell);
  _cuts.erase(std::remove_if(_cuts.begin(), _cuts.end(), [&](const Cut& c) { return shell->FindCell(c.face.Get()) != 0; }),
              _cuts.end());
}

void KelTopologicalOperator::ForceActivate(KelBody* body) { KelCXForceActivate(body); }

#include "KelTopologicalOperator.h"

#include <algorithm>
#include <functional>
#include <utility>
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
#include "KelNearestRatio.h"
#include "KelLoop.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelShell.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRef.h"
#include "KelTopError.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelTopologicalOperator, KelTopOperator)

namespace {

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
  KelNearestRatio(EdgePoints(edge), p, distance);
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
    const double r = KelNearestRatio(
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
      const double r = KelNearestRatio(EdgePoints(e), p, distance);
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

namespace {

// A use of an edge in a loop, held while the loop is rebuilt.
struct Use {
  KelRef<KelEdge> edge;
  int orientation;
};

// The uses of the loop from the position on, once round.
std::vector<Use> UsesFrom(const KelLoop* loop, int position) {
  std::vector<Use> uses;
  const int n = loop->GetNbEdges();
  for (int k = 0; k < n; ++k) {
    int o = 0;
    KelEdge* e = loop->GetEdge((position - 1 + k) % n + 1, &o);
    uses.push_back({KelRef<KelEdge>(e), o});
  }
  return uses;
}

void Refill(KelLoop* loop, const std::vector<Use>& uses) {
  while (loop->GetNbCells()) loop->RemoveCell(loop->GetCell(loop->GetNbCells()));
  for (const Use& u : uses) loop->AddEdge(u.edge.Get(), u.orientation);
}

// The position in the loop of the use that starts at the vertex, 0 when none: where the
// vertex stands more than once in the loop, the one whose p-curve comes nearest to the point
// of the parameter plane.
int FindUseAt(KelLoop* loop, KelFace* face, const KelVertex* vertex, const KelSurParam& where) {
  int found = 0, count = 0;
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    int o = 0;
    if (loop->GetEdge(i, &o)->GetOrientedStart(o) != vertex) continue;
    if (!found) found = i;
    ++count;
  }
  if (count <= 1) return found;
  const int nearest = FindUseNear(loop, face, vertex, where);
  return nearest ? nearest : found;
}

// The p-curves on the face of the edge whose uses moved to the other face go with them: all
// of them when none of the edge's uses stays on the face, else those of the orientations that
// moved (a seam, or a cut used both ways, that now bounds both).
void MovePCurves(KelEdge* e, KelFace* face, KelFace* other, const std::vector<int>& moved, bool stays) {
  struct Entry {
    KelRef<KelPCurve> pcurve;
    int orientation;
    KelRef<KelPointOnEdgeCurve> start, end;
  };
  std::vector<Entry> entries;
  for (int i = 1; i <= e->GetNbPCurves(); ++i) {
    KelFace* on = nullptr;
    int o = 0;
    KelPCurve* pc = e->GetPCurve(i, &on, &o);
    if (on != face) continue;
    KelPointOnEdgeCurve *s = nullptr, *t = nullptr;
    e->GetPCurvePoints(i, s, t);
    entries.push_back({KelRef<KelPCurve>(pc), o, KelRef<KelPointOnEdgeCurve>(s), KelRef<KelPointOnEdgeCurve>(t)});
  }
  if (entries.empty()) return;
  e->RemovePCurves(face);
  for (const Entry& x : entries) {
    const bool moves = !stays || std::find(moved.begin(), moved.end(), x.orientation) != moved.end();
    e->AddPCurve(moves ? other : face, x.pcurve.Get(), x.orientation, x.start.Get(), x.end.Get());
  }
}

// Whether the face still uses the edge in one of its loops.
bool StillUses(const KelFace* face, const KelEdge* edge) {
  for (int l = 1; l <= face->GetNbLoops(); ++l) {
    const KelLoop* loop = face->GetLoop(l);
    for (int i = 1; i <= loop->GetNbEdges(); ++i)
      if (loop->GetEdge(i) == edge) return true;
  }
  return false;
}

// Moves the uses to the other face, with their p-curves.
void MoveUses(const std::vector<Use>& uses, KelFace* face, KelFace* other) {
  std::vector<const KelEdge*> done;
  for (const Use& u : uses) {
    KelEdge* e = u.edge.Get();
    if (std::find(done.begin(), done.end(), e) != done.end()) continue;
    done.push_back(e);
    std::vector<int> moved;
    for (const Use& v : uses)
      if (v.edge.Get() == e) moved.push_back(v.orientation);
    MovePCurves(e, face, other, moved, StillUses(face, e));
  }
}

}  // namespace

KelFace* KelTopologicalOperator::Disconnect(KelShell* shell, const std::vector<KelFace*>& pieces, KelEdge* cut) {
  KEL_NULLTRAP(_body);
  KelFace* original = pieces.front();
  KelVertex* a = cut->GetVertex(KelEdge::StartSide);
  KelVertex* b = cut->GetVertex(KelEdge::EndSide);
  KelPCurve* cutCurve = cut->GetPCurve(original);
  if (!cutCurve) KEL_TOP_THROW(KelTopError::InvalidBodyId, "the cut " + KelTopNamed(cut) + " has no p-curve on " + KelTopNamed(original));
  KelRef<KelPCurve> heldCut(cutCurve);
  const KelSurParam from = cutCurve->EvalSurParam(cutCurve->GetStartParam());
  const KelSurParam to = cutCurve->EvalSurParam(cutCurve->GetEndParam());
  // The piece where the cut lies: one of its loops runs through both ends (the cut divides it),
  // else one loop through each (the cut joins them).
  struct Place {
    KelFace* face = nullptr;
    KelLoop *loopA = nullptr, *loopB = nullptr;
    int ia = 0, ib = 0;
  };
  Place divided, joined;
  for (KelFace* piece : pieces) {
    Place place;
    place.face = piece;
    for (int l = 1; l <= piece->GetNbLoops(); ++l) {
      KelLoop* candidate = piece->GetLoop(l);
      const int i = FindUseAt(candidate, piece, a, from), j = FindUseAt(candidate, piece, b, to);
      if (i && j) {
        place.loopA = place.loopB = candidate;
        place.ia = i;
        place.ib = j;
        break;
      }
      if (i && !place.loopA) place.loopA = candidate, place.ia = i;
      if (j && !place.loopB) place.loopB = candidate, place.ib = j;
    }
    if (!place.loopA || !place.loopB) continue;
    if (place.loopA == place.loopB) {
      divided = place;
      break;
    }
    if (!joined.face) joined = place;
  }
  const Place& place = divided.face ? divided : joined;
  KelFace* face = place.face;
  KelLoop* loopA = place.loopA;
  KelLoop* loopB = place.loopB;
  const int ia = place.ia, ib = place.ib;
  if (!face) KEL_TOP_THROW(KelTopError::InvalidBodyId, "no loop of " + KelTopNamed(original) + " runs through both ends of its cut");
  cut->RemovePCurves(original);

  if (loopA != loopB) {
    // The cut joins two loops into one that runs along it both ways: the face is not divided
    // yet, a later cut does it.
    std::vector<Use> uses = UsesFrom(loopA, ia);
    uses.push_back({KelRef<KelEdge>(cut), 1});
    for (const Use& u : UsesFrom(loopB, ib)) uses.push_back(u);
    uses.push_back({KelRef<KelEdge>(cut), -1});
    KelRef<KelLoop> gone(loopB);
    Refill(loopB, {});
    face->RemoveDomain(loopB);
    if (KelGeoFactory* factory = loopB->GetContainer()) factory->Remove(loopB);
    Refill(loopA, uses);
    cut->AddPCurve(face, cutCurve, 1);
    cut->AddPCurve(face, cutCurve, -1);
    return nullptr;
  }

  if (a == b && (!ia || !ib || ia == ib))
    KEL_TOP_THROW(KelTopError::InvalidBodyId, "the closed cut " + KelTopNamed(cut) + " does not divide " + KelTopNamed(face));
  // The uses from a to b, and from b back to a.
  const int n = loopA->GetNbEdges();
  const int first = (ib - ia + n) % n;
  std::vector<Use> toB = UsesFrom(loopA, ia);
  std::vector<Use> toA(toB.begin() + first, toB.end());
  toB.resize(static_cast<size_t>(first));
  toB.push_back({KelRef<KelEdge>(cut), -1});
  Refill(loopA, toB);

  KelFace* other = _body->CreateFace();
  other->SetSurface(face->GetSurface(), face->GetSurfaceOrientation());
  KelLoop* otherLoop = _body->CreateLoop(1);
  other->AddDomain(otherLoop, 10);
  toA.push_back({KelRef<KelEdge>(cut), 1});
  Refill(otherLoop, toA);
  toA.pop_back();
  MoveUses(toA, face, other);
  cut->AddPCurve(face, cutCurve, -1);
  cut->AddPCurve(other, cutCurve, 1);
  // The face's other loops go to the part that holds them in the parameter plane.
  std::vector<KelLoop*> others;
  for (int l = 1; l <= face->GetNbLoops(); ++l)
    if (face->GetLoop(l) != loopA) others.push_back(face->GetLoop(l));
  for (KelLoop* loop : others) {
    int sense = 0;
    const KelPCurve* along = loop->GetNbEdges() ? loop->GetUsePCurve(1, sense) : nullptr;
    if (!along) continue;
    KelCrvParam middle;
    middle.SetParam(0.5, along->GetStartParam(), along->GetEndParam());
    if (!otherLoop->Encloses(along->EvalSurParam(middle))) continue;
    KelRef<KelLoop> moving(loop);
    const std::vector<Use> uses = UsesFrom(loop, 1);
    face->RemoveDomain(loop);
    other->AddDomain(loop, 10);
    MoveUses(uses, face, other);
  }
  shell->AddFace(other, shell->GetFaceOrientation(face) ? shell->GetFaceOrientation(face) : 1);
  Journal(face, face);
  Journal(face, other);
  return other;
}

void KelTopologicalOperator::DisconnectShell(KelShell* shell, int) {
  KEL_NULLTRAP(shell);
  // Several cuts of one face: each divides the piece that the cuts before it left where it
  // lies, or joins two of its loops.
  std::vector<std::pair<KelFace*, std::vector<KelFace*>>> pieces;
  for (Cut& c : _cuts) {
    KelFace* face = c.face.Get();
    if (!shell->FindCell(face)) continue;
    auto of = std::find_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p.first == face; });
    if (of == pieces.end()) of = pieces.insert(pieces.end(), {face, {face}});
    if (KelFace* made = Disconnect(shell, of->second, c.edge.Get())) of->second.push_back(made);
  }
}

void KelTopologicalOperator::CleanDisconnectInfo(KelShell* shell) {
  KEL_NULLTRAP(shell);
  _cuts.erase(std::remove_if(_cuts.begin(), _cuts.end(), [&](const Cut& c) { return shell->FindCell(c.face.Get()) != 0; }),
              _cuts.end());
}

void KelTopologicalOperator::ForceActivate(KelBody* body) { KelCXForceActivate(body); }

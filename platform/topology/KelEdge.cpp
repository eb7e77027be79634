/*
 * Binds an edge to its vertices, its edge curve and its p-curves, and answers questions on
 * direction and connection from these links. SetVertex and the p-curve methods also keep the back
 * lists in the vertex and the face, which do not hold the edge. GetSpan joins the curve with the
 * points kept by the vertices, and both GetPCurveSense and IsDegenerated build on it. Connection
 * is judged by vertex identity, not by coordinates.
 */
#include "KelEdge.h"

#include <algorithm>

#include "KelDomain.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"
#include "KelVertex.h"
#include "KelMathVector.h"

KEL_IMPLEMENT_CLASS(KelEdge, KelCell)

namespace {
int SideIndex(int side) {
  if (side == KelEdge::StartSide) return 0;
  if (side == KelEdge::EndSide) return 1;
  KelFatalErrorSimple("edge side is neither +1 nor -1", __FILE__, __LINE__);
}
}  // namespace

// Undoes the links through the ordinary setters, so the vertices and faces forget the edge too.
// Each RemovePCurves call drops at least the last entry, whose face it is given, so the loop ends.
KelEdge::~KelEdge() {
  SetVertex(nullptr, StartSide);
  SetVertex(nullptr, EndSide);
  while (!_pcurves.empty()) RemovePCurves(_pcurves.back().face);
  SetCurve(nullptr, 1);
}

void KelEdge::SetCurve(KelEdgeCurve* curve, int orientation) {
  if (orientation != 1 && orientation != -1)
    KelFatalErrorSimple("edge curve orientation is neither +1 nor -1", __FILE__, __LINE__);
  // The new reference comes before the old Release, so setting the curve already held cannot
  // destroy it.
  if (curve) curve->AddRef();
  if (_curve) _curve->Release();
  _curve = curve;
  _curveOrientation = orientation;
}

void KelEdge::Drop(PCurveUse& use) {
  use.pcurve->Release();
  if (use.start) use.start->Release();
  if (use.end) use.end->Release();
}

void KelEdge::AddPCurve(KelFace* face, KelPCurve* pcurve, int orientation, KelPointOnEdgeCurve* start,
                        KelPointOnEdgeCurve* end) {
  KEL_NULLTRAP(face);
  KEL_NULLTRAP(pcurve);
  if (orientation != 1 && orientation != -1)
    KelFatalErrorSimple("p-curve orientation is neither +1 nor -1", __FILE__, __LINE__);
  // References are taken before an older use is dropped, as the same p-curve or points may be
  // passed again.
  pcurve->AddRef();
  if (start) start->AddRef();
  if (end) end->AddRef();
  PCurveUse use{face, pcurve, orientation, start, end};
  // The key is the face with the orientation. A seam recorded with +1 and then -1 keeps two
  // entries; a second +1 replaces the first. A replacement returns early because the face already
  // lists this edge.
  for (PCurveUse& u : _pcurves)
    if (u.face == face && u.orientation == orientation) {
      Drop(u);
      u = use;
      return;
    }
  // The face lists the edge once, however many p-curves it has there, and RemovePCurves relies on
  // no count.
  if (std::find(face->_pcurveEdges.begin(), face->_pcurveEdges.end(), this) == face->_pcurveEdges.end())
    face->_pcurveEdges.push_back(this);
  _pcurves.push_back(use);
}

KelPCurve* KelEdge::GetPCurve(int position, KelFace** face, int* orientation) const {
  if (position < 1 || position > GetNbPCurves())
    KelFatalErrorSimple("edge p-curve position out of range", __FILE__, __LINE__);
  const PCurveUse& u = _pcurves[static_cast<size_t>(position - 1)];
  if (face) *face = u.face;
  if (orientation) *orientation = u.orientation;
  return u.pcurve;
}

KelPCurve* KelEdge::GetPCurve(const KelFace* face, int orientation) const {
  for (const PCurveUse& u : _pcurves)
    if (u.face == face && (!orientation || u.orientation == orientation)) return u.pcurve;
  return nullptr;
}

void KelEdge::GetPCurvePoints(int position, KelPointOnEdgeCurve*& start, KelPointOnEdgeCurve*& end) const {
  GetPCurve(position);
  const PCurveUse& u = _pcurves[static_cast<size_t>(position - 1)];
  start = u.start;
  end = u.end;
}

void KelEdge::RemovePCurves(KelFace* face) {
  // Walking backwards, an erase shifts only entries already visited.
  for (size_t i = _pcurves.size(); i-- > 0;)
    if (_pcurves[i].face == face) {
      Drop(_pcurves[i]);
      _pcurves.erase(_pcurves.begin() + static_cast<long>(i));
    }
  auto& edges = face->_pcurveEdges;
  edges.erase(std::remove(edges.begin(), edges.end(), this), edges.end());
}

void KelEdge::SetVertex(KelVertex* vertex, int side) {
  const int i = SideIndex(side);
  if (vertex) {
    vertex->AddRef();
    vertex->_edges.push_back({this, side, nullptr});
  }
  // The side is part of the match because a closed edge has two entries in one vertex. When the
  // same vertex is bound again to the same side, the search meets the older entry first and
  // removes it with its point; the new entry stays, with no point.
  if (KelVertex* old = _vertices[i]) {
    auto& ends = old->_edges;
    auto it = std::find_if(ends.begin(), ends.end(),
                           [&](const KelVertex::EdgeEnd& e) { return e.edge == this && e.side == side; });
    if (it != ends.end()) {
      if (it->point) it->point->Release();
      ends.erase(it);
    }
    old->Release();
  }
  _vertices[i] = vertex;
}

KelVertex* KelEdge::GetVertex(int side) const { return _vertices[SideIndex(side)]; }

void KelEdge::GetBoundingCells(KelListPtrKelCell& cells) const {
  for (KelVertex* v : _vertices)
    if (v && !cells.Locate(v)) cells.Append(v);
}

void KelEdge::GetFaces(KelListPtrKelFace& faces) const {
  // A seam edge lists its loop twice, so Locate is needed to give the face once. Owners that are
  // not faces, such as the body of a wire, are passed over.
  for (int i = 1; i <= GetNbUsers(); ++i) {
    KelDomain* loop = GetUser(i);
    for (int j = 1; j <= loop->GetNbOwners(); ++j) {
      KelGeometry* owner = loop->GetOwner(j);
      if (!owner->IsATypeOf(KelFace::TypeCode)) continue;
      KelFace* face = static_cast<KelFace*>(owner);
      if (!faces.Locate(face)) faces.Append(face);
    }
  }
}

void KelEdge::SetSharpness(const KelFace* face1, const KelFace* face2, short sharpness1, short sharpness2) {
  for (Sharpness& s : _sharpness)
    if ((s.face1 == face1 && s.face2 == face2) || (s.face1 == face2 && s.face2 == face1)) {
      s = {face1, face2, sharpness1, sharpness2};
      return;
    }
  _sharpness.push_back({face1, face2, sharpness1, sharpness2});
}

bool KelEdge::GetSharpness(const KelFace* face1, const KelFace* face2, short& sharpness1, short& sharpness2) const {
  for (const Sharpness& s : _sharpness)
    if ((s.face1 == face1 && s.face2 == face2) || (s.face1 == face2 && s.face2 == face1)) {
      sharpness1 = s.sharpness1;
      sharpness2 = s.sharpness2;
      return true;
    }
  return false;
}

// The domain must be made of edges, as its cells are cast without a check. Say edge A runs from v1
// to v2 and is used +1, and B runs from v3 to v2 and is used -1: A ends at v2, where B's use
// starts, so they chain. A single edge chains when open; when closed is asked, its end must be its
// own start. An unbound end fails.
bool KelEdge::AreChained(const KelDomain* domain, bool closed) {
  const int n = domain ? domain->GetNbCells() : 0;
  if (!n) return false;
  for (int i = 1; i <= n; ++i) {
    if (i == n && !closed) break;
    int o1 = 0, o2 = 0;
    const auto* e1 = static_cast<const KelEdge*>(domain->GetCell(i, &o1));
    const auto* e2 = static_cast<const KelEdge*>(domain->GetCell(i == n ? 1 : i + 1, &o2));
    const KelVertex* end = e1->GetOrientedEnd(o1);
    if (!end || end != e2->GetOrientedStart(o2)) return false;
  }
  return true;
}

bool KelEdge::GetSpan(KelCrvParam& start, KelCrvParam& end) const {
  if (!_curve) return false;
  const bool along = _curveOrientation > 0;
  start = along ? _curve->GetStartParam() : _curve->GetEndParam();
  end = along ? _curve->GetEndParam() : _curve->GetStartParam();
  const KelPointOnEdgeCurve* p[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i)
    if (_vertices[i]) p[i] = _vertices[i]->GetPointOnEdgeCurve(this, i == 0 ? StartSide : EndSide);
  // A vertex's point counts only if it lies on the current curve. With limits 0 to 10 and
  // orientation -1, the span begins as 10 to 0; a start point at 8 makes it 8 to 0. The points
  // belong to a side of the edge, so they need no swap.
  if (p[0] && p[0]->GetEdgeCurve() == _curve) start = p[0]->GetParam();
  if (p[1] && p[1]->GetEdgeCurve() == _curve) end = p[1]->GetParam();
  return true;
}

int KelEdge::GetPCurveSense(const KelPCurve* pcurve) const {
  if (!pcurve || !_curve) return 0;
  // The curve answers relative to itself, and the product turns that to the edge: -1 on a curve
  // the edge runs against gives +1.
  if (const int relative = _curve->GetRelativeOrientation(pcurve)) return relative * _curveOrientation;
  KelCrvParam s, e;
  GetSpan(s, e);
  const KelMathPoint start = _curve->EvalPoint(s), end = _curve->EvalPoint(e);
  KelMathPoint p;
  KelMathVector dp;
  pcurve->Eval(pcurve->GetStartParam(), &p, &dp);
  const double toStart = p.DistanceTo(start), toEnd = p.DistanceTo(end);
  // With distinct ends, the p-curve starts at the nearer one: 0.001 from the start and 5 from the
  // end gives +1, and so does a tie.
  if (start.DistanceTo(end) > ResolutionOf(pcurve)) return toStart <= toEnd ? 1 : -1;
  // A closed edge: compare the directions at the start.
  KelMathPoint q;
  KelMathVector dq;
  _curve->Eval(s, &q, &dq);
  // The curve's tangent follows its parameter, so the edge's orientation turns it. A product of -3
  // with orientation -1 becomes 3, and the answer is +1.
  const double dot = (dp.x * dq.x + dp.y * dq.y + dp.z * dq.z) * _curveOrientation;
  if (dot > 0) return 1;
  if (dot < 0) return -1;
  return 0;
}

void KelEdge::SetHiddenSeam(const KelFace* face1, const KelFace* face2) {
  _hiddenSeam = true;
  _hiddenSeamFaces[0] = face1;
  _hiddenSeamFaces[1] = face2;
}

bool KelEdge::IsDegenerated() const {
  const KelVertex* vertex = GetVertex(StartSide);
  if (!_curve || !vertex || vertex != GetVertex(EndSide)) return false;
  // One member that is not a p-curve is enough to refuse the edge.
  for (int i = 1; i <= _curve->GetNumberOfCurves(); ++i)
    if (!dynamic_cast<const KelPCurve*>(_curve->GetCurve(i))) return false;
  KelMathPoint at;
  if (!vertex->GetCoord(at)) return false;
  KelCrvParam ts, te;
  GetSpan(ts, te);
  // The widest of the three tolerances applies. The curve is tried at nine ratios of the span, 0,
  // 1/8 and so on to 1, and a single point too far from the vertex answers false.
  const double tolerance = std::max({vertex->GetTolerance(), _curve->GetMaxGap(), ResolutionOf(this)});
  const int samples = 8;
  for (int k = 0; k <= samples; ++k) {
    KelCrvParam t;
    t.SetParam(static_cast<double>(k) / samples, ts, te);
    if (_curve->EvalPoint(t).DistanceTo(at) > tolerance) return false;
  }
  return true;
}

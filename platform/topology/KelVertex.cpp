/*
 * Keeps the reference counts of a vertex's own point and of the points at its edge ends, and
 * derives position and tolerance from the former. Edge ends are found by edge and side together,
 * and one must already be bound before a point can be set on it.
 */
#include "KelVertex.h"

#include <algorithm>

#include "KelGeoFactory.h"
#include "KelMacroPoint.h"
#include "KelNullTrap.h"
#include "KelPointOnEdgeCurve.h"

KEL_IMPLEMENT_CLASS(KelVertex, KelCell)

KelVertex::~KelVertex() {
  if (_point) _point->Release();
}

void KelVertex::SetHiddenSeam(const KelEdge* edge1, const KelEdge* edge2) {
  _hiddenSeam = true;
  _hiddenSeamEdges[0] = edge1;
  _hiddenSeamEdges[1] = edge2;
}

KelEdge* KelVertex::GetEdge(int position, int* side) const {
  if (position < 1 || position > GetNbEdges())
    KelFatalErrorSimple("vertex edge position out of range", __FILE__, __LINE__);
  const EdgeEnd& e = _edges[static_cast<size_t>(position - 1)];
  if (side) *side = e.side;
  return e.edge;
}

void KelVertex::SetPoint(KelPoint* point, int) {
  // Taking the new reference before dropping the old one keeps the point alive when the same one
  // is set again.
  if (point) point->AddRef();
  if (_point) _point->Release();
  _point = point;
}

void KelVertex::SetPointOnEdgeCurve(const KelEdge* edge, KelPointOnEdgeCurve* point, int side) {
  // The side has to match too: a closed edge has two entries here, and the edge alone would always
  // find the first.
  auto it = std::find_if(_edges.begin(), _edges.end(), [&](const EdgeEnd& e) { return e.edge == edge && e.side == side; });
  if (it == _edges.end()) KelFatalErrorSimple("edge end not bound to the vertex", __FILE__, __LINE__);
  if (point) point->AddRef();
  if (it->point) it->point->Release();
  it->point = point;
}

// Null means either that the end is not bound here or that it has no point yet.
KelPointOnEdgeCurve* KelVertex::GetPointOnEdgeCurve(const KelEdge* edge, int side) const {
  for (const EdgeEnd& e : _edges)
    if (e.edge == edge && e.side == side) return e.point;
  return nullptr;
}

KelMacroPoint* KelVertex::GetMacroPoint() const {
  return _point && _point->IsATypeOf(KelMacroPointTypeCode) ? static_cast<KelMacroPoint*>(_point) : nullptr;
}

bool KelVertex::GetCoord(KelMathPoint& point) const {
  if (!_point) return false;
  const KelMacroPoint* macro = GetMacroPoint();
  // An empty macro point has no position to give, so point is left untouched.
  if (macro && !macro->GetNumberOfPoints()) return false;
  _point->GetCoord(point);
  return true;
}

double KelVertex::GetTolerance() const {
  const KelMacroPoint* macro = GetMacroPoint();
  // The largest of the three wins: a gap of 0.02, a resolution of 0.001 and a floor of 0.05 give
  // 0.05.
  return std::max({macro ? macro->GetMaxGap() : 0.0, ResolutionOf(this), _toleranceFloor});
}

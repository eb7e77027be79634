/*
 * Holds the points in the order they were added, each pointer at most once, and works out the mean
 * position and the gap from their current coordinates at each call, so no stored result needs
 * updating when the set changes.
 */
#include "KelMacroPoint.h"

#include <algorithm>

#include "KelNullTrap.h"
#include "KelPointOnEdgeCurve.h"

KEL_IMPLEMENT_CLASS(KelMacroPoint, KelPoint)

KelMacroPoint::~KelMacroPoint() = default;

void KelMacroPoint::AddPoint(KelPointOnEdgeCurve* point) {
  KEL_NULLTRAP(point);
  for (const auto& p : _points)
    if (p.Get() == point) return;
  _points.emplace_back(point);
}

int KelMacroPoint::RemovePoint(KelPointOnEdgeCurve* point) {
  for (auto it = _points.begin(); it != _points.end(); ++it)
    if (it->Get() == point) {
      // Later points move down by one, so a number used with GetPoint before may now name another
      // point.
      _points.erase(it);
      return 1;
    }
  return 0;
}

KelPointOnEdgeCurve* KelMacroPoint::GetPoint(int i) const {
  if (i < 1 || i > GetNumberOfPoints()) KelFatalErrorSimple("macro point: point out of range", __FILE__, __LINE__);
  return _points[static_cast<size_t>(i - 1)].Get();
}

KelPointOnEdgeCurve* KelMacroPoint::GetPointOn(const KelEdgeCurve* edgeCurve) const {
  for (const auto& p : _points)
    if (p->GetEdgeCurve() == edgeCurve) return p.Get();
  return nullptr;
}

void KelMacroPoint::GetCoord(KelMathPoint& oPoint) const {
  KelMathVector sum;
  for (const auto& p : _points) {
    KelMathPoint c = p->GetCoord();
    sum = sum + KelMathVector(c.x, c.y, c.z);
  }
  // With no points the divisor 1 leaves the zero sum as the origin; x values 1 and 3 give 4 / 2 =
  // 2.
  double n = _points.empty() ? 1.0 : static_cast<double>(_points.size());
  oPoint.SetCoord(sum.x / n, sum.y / n, sum.z / n);
}

double KelMacroPoint::GetMaxGap() const {
  double gap = 0;
  for (size_t a = 0; a < _points.size(); ++a)
    for (size_t b = a + 1; b < _points.size(); ++b)
      gap = std::max(gap, _points[a]->GetCoord().DistanceTo(_points[b]->GetCoord()));
  return gap;
}

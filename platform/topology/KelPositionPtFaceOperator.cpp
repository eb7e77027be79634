/*
 * Classifies a point of a face's parameter plane by turning each loop into a polygon and counting
 * the polygon's crossings with a ray from the point. The run tests the first loop, then lets the
 * later ones overrule an inside answer, and keeps the outcome for GetPosition. Until a run has
 * finished, the position reads Outside.
 */
#include "KelPositionPtFaceOperator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelCell.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelPositionPtFaceOperator, KelTopOperator)

namespace {

// The loop as a closed polygon of the parameter plane, in the loop's sense.
std::vector<KelMathPoint2D> Polygon(const KelLoop* loop) {
  const int samples = 32;
  std::vector<KelMathPoint2D> points;
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    int sense = 0;
    const KelPCurve* pcurve = loop->GetUsePCurve(i, sense);
    if (!pcurve || !sense) continue;
    // The last sample stops one step short of the curve's end, because the next use begins there:
    // ratios go 0, 1/32 up to 31/32, or 1 down to 1/32 against the curve.
    for (int k = 0; k < samples; ++k) {
      KelCrvParam t;
      const double ratio = double(k) / samples;
      t.SetParam(sense > 0 ? ratio : 1 - ratio, pcurve->GetStartParam(), pcurve->GetEndParam());
      KelMathPoint2D p;
      pcurve->Eval2D(t, &p);
      points.push_back(p);
    }
  }
  return points;
}

double DistanceToSegment(const KelMathPoint2D& p, const KelMathPoint2D& a, const KelMathPoint2D& b) {
  const KelMathVector2D ab = b - a, ap = p - a;
  const double length2 = ab.x * ab.x + ab.y * ab.y;
  // Clamping keeps the nearest point on the segment; a side of zero length falls back to its point
  // a instead of dividing by zero.
  const double t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0, 1.0) : 0.0;
  return p.DistanceTo(a + KelMathVector2D(ab.x * t, ab.y * t));
}

// -1 inside the polygon, 1 outside, 0 within tolerance of its sides (even-odd rule).
int Position(const std::vector<KelMathPoint2D>& polygon, const KelMathPoint2D& p, double tolerance) {
  if (polygon.size() < 3) return 1;
  bool inside = false;
  // j trails i by one and starts at the last point, so the closing side is tested too.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const KelMathPoint2D& a = polygon[i];
    const KelMathPoint2D& b = polygon[j];
    // The boundary test comes before the crossing count, which is unreliable for a point lying on
    // a side.
    if (DistanceToSegment(p, a, b) <= tolerance) return 0;
    // The strict comparison on both ends counts a corner at the ray's height once and skips
    // horizontal sides, so the division is never by zero. In the square from (0,0) to (2,2), the
    // point (1,1) crosses only the side at x = 2: one toggle, inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -1 : 1;
}

}  // namespace

KelPositionPtFaceOperator::KelPositionPtFaceOperator(KelGeoFactory* factory, const KelSurParam& point,
                                                     const KelFace* face)
    : KelTopOperator(factory, nullptr), _point(point), _face(face) {}

int KelPositionPtFaceOperator::RunOperator() {
  KEL_NULLTRAP(_face);
  _position = Outside;
  // A face without surface or loops leaves the point Outside, and the run still returns 0.
  if (!_face->GetSurface() || !_face->GetNbLoops()) return 0;
  KelMathVector du, dv;
  _face->GetSurface()->EvalFirstDerivatives(_point, du, dv);
  // Dividing by the larger derivative turns a model length into a parameter length: a resolution
  // of 0.001 with derivatives of lengths 10 and 2 gives 0.0001. The floor of 1e-12 avoids a
  // division by zero where both vanish.
  const double tolerance = KelCell::ResolutionOf(_face) / std::max({du.Norm(), dv.Norm(), 1e-12});
  const KelMathPoint2D p = _point.GetPoint2D();
  _position = Position(Polygon(_face->GetLoop(1)), p, tolerance);
  // Inner loops matter only while the point is inside the outer one; lying inside a hole means
  // outside the face, and the first loop to change the answer ends the search.
  for (int i = 2; i <= _face->GetNbLoops() && _position == Inside; ++i) {
    const int inner = Position(Polygon(_face->GetLoop(i)), p, tolerance);
    if (inner == 0) _position = OnBoundary;
    if (inner < 0) _position = Outside;
  }
  return 0;
}

KelPositionPtFaceOperator* KelCreatePositionPtFaceOperator(KelGeoFactory* factory, const KelSurParam& point,
                                                           const KelFace* face) {
  return new KelPositionPtFaceOperator(factory, point, face);
}

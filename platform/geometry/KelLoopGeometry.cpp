#include "KelLoopGeometry.h"

#include <algorithm>
#include <cmath>

#include "KelCurveMeasures.h"
#include "KelGeoOpKernel.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"

KelLoopGeometry::KelLoopGeometry(int count, KelPCurve* const* pcurves, const KelCrvParam* starts,
                                 const KelCrvParam* ends) {
  if (count > 0) {
    KEL_NULLTRAP(pcurves);
    KEL_NULLTRAP(starts);
    KEL_NULLTRAP(ends);
  }
  for (int i = 0; i < count; ++i) {
    KEL_NULLTRAP(pcurves[i]);
    _pieces.push_back({pcurves[i], starts[i].GetParam(), ends[i].GetParam()});
  }
}

KelMathPoint2D KelLoopGeometry::StartOf(size_t i) const {
  KelMathPoint2D p;
  _pieces[i].pcurve->Eval2D(KelCrvParam(_pieces[i].start), &p);
  return p;
}

KelMathPoint2D KelLoopGeometry::EndOf(size_t i) const {
  KelMathPoint2D p;
  _pieces[i].pcurve->Eval2D(KelCrvParam(_pieces[i].end), &p);
  return p;
}

double KelLoopGeometry::SignedArea() const {
  double twice = 0;
  for (size_t i = 0; i < _pieces.size(); ++i) {
    const KelLoopPiece& piece = _pieces[i];
    KelCurve::Measures* kept = piece.pcurve->GetMeasures();
    if (kept && kept->hasArea && kept->areaFrom == piece.start && kept->areaTo == piece.end) {
      twice += kept->area;
    } else {
      const double area = KelOpIntegrate(
          [&piece](double t) {
            KelMathPoint2D p;
            KelMathVector2D d;
            piece.pcurve->Eval2D(KelCrvParam(t), &p, &d);
            return p.x * d.y - p.y * d.x;
          },
          piece.start, piece.end);
      if (kept) {
        kept->hasArea = true;
        kept->areaFrom = piece.start, kept->areaTo = piece.end, kept->area = area;
      }
      twice += area;
    }
    const KelMathPoint2D a = EndOf(i), b = StartOf((i + 1) % _pieces.size());
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5 * twice;
}

double KelLoopGeometry::SquareSize() const {
  if (_pieces.empty()) return 0;
  double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
  for (size_t i = 0; i < _pieces.size(); ++i)
    for (const KelMathPoint2D& p : {StartOf(i), EndOf(i)}) {
      lowX = std::min(lowX, p.x);
      lowY = std::min(lowY, p.y);
      highX = std::max(highX, p.x);
      highY = std::max(highY, p.y);
    }
  return (highX - lowX) * (highX - lowX) + (highY - lowY) * (highY - lowY);
}

namespace {

double AngleSeen(const KelMathPoint2D& from, const KelMathPoint2D& a, const KelMathPoint2D& b) {
  const KelMathVector2D u = a - from, v = b - from;
  return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

// The angle swept round the point along the piece from ta to tb, halved until the chords
// agree with the curve.
double Sweep(const KelPCurve* pcurve, const KelMathPoint2D& point, double ta, const KelMathPoint2D& a, double tb,
             const KelMathPoint2D& b, int depth) {
  const double tm = 0.5 * (ta + tb);
  KelMathPoint2D m;
  pcurve->Eval2D(KelCrvParam(tm), &m);
  const double whole = AngleSeen(point, a, b);
  const double left = AngleSeen(point, a, m), right = AngleSeen(point, m, b);
  if (depth >= 40 || (depth >= 2 && std::fabs(left + right - whole) <= 1.0e-12)) return left + right;
  return Sweep(pcurve, point, ta, a, tm, m, depth + 1) + Sweep(pcurve, point, tm, m, tb, b, depth + 1);
}

}  // namespace

double KelLoopGeometry::Turns(const KelMathPoint2D& point) const {
  double angle = 0;
  for (size_t i = 0; i < _pieces.size(); ++i) {
    const KelLoopPiece& piece = _pieces[i];
    angle += Sweep(piece.pcurve, point, piece.start, StartOf(i), piece.end, EndOf(i), 0);
    angle += AngleSeen(point, EndOf(i), StartOf((i + 1) % _pieces.size()));
  }
  return angle / (2 * KelPI);
}

#include "KelLoopGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelCurveMeasures.h"
#include "KelGeoOpKernel.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSurLimits.h"
#include "KelSurParam.h"
#include "KelSurface.h"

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
      // On a polynomial p-curve the area element is a polynomial on each knot span.
      std::vector<double> spans;
      KelOpPolynomialSpans(piece.pcurve, piece.start, piece.end, spans);
      const double area = KelOpIntegrate(
          [&piece](double t) {
            KelMathPoint2D p;
            KelMathVector2D d;
            piece.pcurve->Eval2D(KelCrvParam(t), &p, &d);
            return p.x * d.y - p.y * d.x;
          },
          piece.start, piece.end, spans);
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

namespace {

// Where a surface closed on itself repeats: its period along each direction (0 where it does
// not close), from the low end of its largest limits.
struct Repeat {
  double lowU = 0, lowV = 0, u = 0, v = 0;
  Repeat() = default;
  explicit Repeat(const KelSurface& surface) {
    KelSurLimits max;
    surface.GetMaxLimits(max);
    lowU = max.GetLowU();
    lowV = max.GetLowV();
    u = surface.IsPeriodicU() ? surface.GetPeriodU() : surface.IsClosedU() ? max.GetHighU() - max.GetLowU() : 0;
    v = surface.IsPeriodicV() ? surface.GetPeriodV() : surface.IsClosedV() ? max.GetHighV() - max.GetLowV() : 0;
    if (!(u > 0) || !std::isfinite(u)) u = 0;
    if (!(v > 0) || !std::isfinite(v)) v = 0;
  }
  KelSurParam Into(double pu, double pv) const {
    if (u > 0) pu -= std::floor((pu - lowU) / u) * u;
    if (v > 0) pv -= std::floor((pv - lowV) / v) * v;
    return KelSurParam(pu, pv);
  }
};

// The pieces of one surface, cut along its parameter plane (a surface made smooth piece by
// piece): a point of the plane is read on the piece whose limits are nearest to hold it.
// One piece may close on itself; it is then read within its period.
class Pieces {
 public:
  explicit Pieces(const std::vector<const KelSurface*>& surfaces)
      : _surfaces(surfaces), _repeat(*surfaces.front()) {
    if (_surfaces.size() > 1) _repeat = Repeat();
  }
  const Repeat& GetRepeat() const { return _repeat; }
  const KelSurface& At(const KelSurParam& p) const {
    if (_surfaces.size() == 1) return *_surfaces.front();
    const KelSurface* best = _surfaces.front();
    double nearest = 1e300;
    for (const KelSurface* surface : _surfaces) {
      const KelSurLimits& l = surface->GetLimits();
      const double du = std::max({l.GetLowU() - p.GetParamU(), p.GetParamU() - l.GetHighU(), 0.0});
      const double dv = std::max({l.GetLowV() - p.GetParamV(), p.GetParamV() - l.GetHighV(), 0.0});
      const double away = du * du + dv * dv;
      if (away < nearest) nearest = away, best = surface;
      if (away <= 0) break;
    }
    return *best;
  }
  // The area element |Su x Sv| at (u, v).
  double AreaElement(double u, double v) const {
    const KelSurParam p = _repeat.Into(u, v);
    KelMathVector du, dv;
    At(p).EvalFirstDerivatives(p, du, dv);
    return (du ^ dv).Norm();
  }
  KelMathPoint PointAt(double u, double v) const {
    const KelSurParam p = _repeat.Into(u, v);
    return At(p).EvalPoint(p);
  }

 private:
  std::vector<const KelSurface*> _surfaces;
  Repeat _repeat;
};

// The integral of the area element along the iso v from u = from to u = to. The rule is
// fixed (spans of five Gauss points), so that it is smooth in its ends: the adaptive rule
// along the loop that integrates it must not chase the steps of an adaptive one inside.
double Strip(const Pieces& surface, double from, double to, double v) {
  static constexpr double x[5] = {0.0, -0.538469310105683091, 0.538469310105683091, -0.906179845938663993,
                                  0.906179845938663993};
  static constexpr double w[5] = {0.568888888888888889, 0.478628670499366468, 0.478628670499366468,
                                  0.236926885056189088, 0.236926885056189088};
  constexpr int spans = 16;
  const double half = 0.5 * (to - from) / spans;
  double sum = 0;
  for (int k = 0; k < spans; ++k) {
    const double centre = from + (2 * k + 1) * half;
    for (int i = 0; i < 5; ++i) sum += w[i] * surface.AreaElement(centre + half * x[i], v);
  }
  return sum * half;
}

// Whether the iso through the point along the direction (0: u varies, 1: v varies) over the
// period is one point in space within the tolerance: a pole.
bool IsPole(const Pieces& surface, const KelMathPoint2D& at, int direction, double tolerance) {
  const Repeat& repeat = surface.GetRepeat();
  const double period = direction == 0 ? repeat.u : repeat.v;
  if (!(period > 0)) return false;
  const KelMathPoint here = surface.PointAt(at.x, at.y);
  for (int k = 1; k <= 2; ++k) {
    const double step = k * period / 3;
    const KelMathPoint there = direction == 0 ? surface.PointAt(at.x + step, at.y) : surface.PointAt(at.x, at.y + step);
    if (here.DistanceTo(there) > tolerance) return false;
  }
  return true;
}

}  // namespace

bool KelLoopGeometry::AreaInSpace(double tolerance, bool unwrap, double& area) const {
  area = 0;
  if (_pieces.empty()) return true;
  std::vector<const KelSurface*> surfaces;
  for (const KelLoopPiece& piece : _pieces) {
    const KelSurface* surface = piece.pcurve->GetSurface();
    if (!surface) return false;
    if (std::find(surfaces.begin(), surfaces.end(), surface) == surfaces.end()) surfaces.push_back(surface);
  }
  // Pieces of one surface share its parameter plane: where the loop passes from one to the
  // next, its p-curves meet in that plane, at one point of both pieces. Others make no domain.
  if (surfaces.size() > 1) {
    const double near = 1.0e-6 * std::sqrt(SquareSize());
    for (size_t i = 0; i < _pieces.size(); ++i) {
      const KelSurface* here = _pieces[i].pcurve->GetSurface();
      const KelSurface* next = _pieces[(i + 1) % _pieces.size()].pcurve->GetSurface();
      if (here == next) continue;
      const KelMathPoint2D a = EndOf(i), b = StartOf((i + 1) % _pieces.size());
      if ((b - a).Norm() > near) return false;
      if (here->EvalPoint(KelSurParam(a.x, a.y)).DistanceTo(next->EvalPoint(KelSurParam(a.x, a.y))) > tolerance)
        return false;
    }
  }
  const Pieces surface(surfaces);
  const Repeat& repeat = surface.GetRepeat();
  const size_t n = _pieces.size();

  // Where each piece stands in the walk: its shift by whole periods.
  std::vector<KelMathVector2D> shifts(n, KelMathVector2D(0, 0));
  if (unwrap && (repeat.u > 0 || repeat.v > 0)) {
    for (size_t i = 1; i < n; ++i) {
      const KelMathPoint2D end = EndOf(i - 1) + shifts[i - 1], start = StartOf(i);
      if (repeat.u > 0 && !IsPole(surface, end, 0, tolerance))
        shifts[i].x = std::round((end.x - start.x) / repeat.u) * repeat.u;
      if (repeat.v > 0 && !IsPole(surface, end, 1, tolerance))
        shifts[i].y = std::round((end.y - start.y) / repeat.v) * repeat.v;
    }
  }

  // Green's theorem with Q(u, v) the integral of the area element from u0 to u along the iso v:
  // the loop integral of Q dv is the area it bounds, counterclockwise positive.
  const double u0 = StartOf(0).x;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const KelLoopPiece& piece = _pieces[i];
    const KelMathVector2D shift = shifts[i];
    sum += KelOpIntegrate(
        [&](double t) {
          KelMathPoint2D p;
          KelMathVector2D d;
          piece.pcurve->Eval2D(KelCrvParam(t), &p, &d);
          return Strip(surface, u0, p.x + shift.x, p.y + shift.y) * d.y;
        },
        piece.start, piece.end);
    const size_t next = (i + 1) % n;
    const KelMathPoint2D a = EndOf(i) + shift, b = StartOf(next) + shifts[next];
    const double rise = b.y - a.y;
    // A step along u (a seam's crossing, a pole's passage) adds nothing.
    if (std::fabs(rise) <= 1.0e-14 * (1.0 + std::fabs(a.y))) continue;
    sum += KelOpIntegrate(
        [&](double s) { return Strip(surface, u0, a.x + s * (b.x - a.x), a.y + s * rise) * rise; }, 0.0,
        1.0);
  }
  area = sum;
  return true;
}

double KelLoopGeometry::LengthInSpace() const {
  double length = 0;
  for (const KelLoopPiece& piece : _pieces)
    length += std::fabs(KelOpIntegrate(
        [&piece](double t) {
          KelMathVector d1;
          piece.pcurve->Eval(KelCrvParam(t), nullptr, &d1);
          return d1.Norm();
        },
        piece.start, piece.end));
  return length;
}

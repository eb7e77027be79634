#include "KelGeoOpKernel.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Extrema_ExtPC.hxx>
#include <Extrema_ExtPC2d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelBasicCurve.h"
#include "KelCurveMeasures.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"

Handle(Adaptor3d_Curve) KelOpCurveAdaptor(const KelCurve* curve) {
  KEL_NULLTRAP(curve);
  KelOcctSilence();
  KelCrvLimits max;
  curve->GetMaxLimits(max);
  try {
    if (auto basic = dynamic_cast<const KelBasicCurve*>(curve)) {
      Handle(Geom_Curve) c = KelOcctBasicCurve(basic);
      if (c.IsNull()) return nullptr;
      return new GeomAdaptor_Curve(c, max.GetLow(), max.GetHigh());
    }
    if (auto pcurve = dynamic_cast<const KelPCurve*>(curve)) {
      Handle(Geom_Surface) s = KelOcctSurface(pcurve->GetSurface());
      Handle(Adaptor2d_Curve2d) c2d = KelOpPCurveAdaptor2d(pcurve, max);
      if (s.IsNull() || c2d.IsNull()) return nullptr;
      return new Adaptor3d_CurveOnSurface(c2d, new GeomAdaptor_Surface(s));
    }
    // An edge curve's parameter is its first member's.
    if (auto edgeCurve = dynamic_cast<const KelEdgeCurve*>(curve))
      if (edgeCurve->GetNumberOfCurves() > 0 && edgeCurve->GetCurveOrientation(1) > 0)
        return KelOpCurveAdaptor(edgeCurve->GetCurve(1));
  }
  KEL_OCCT_CATCH("the kernel view of a curve")
  return nullptr;
}

Handle(Adaptor2d_Curve2d) KelOpPCurveAdaptor2d(const KelPCurve* pcurve, const KelCrvLimits& limits) {
  KEL_NULLTRAP(pcurve);
  Handle(Geom2d_Curve) c2d = KelOcctPCurve2d(pcurve);
  if (c2d.IsNull()) return nullptr;
  return new Geom2dAdaptor_Curve(c2d, limits.GetLow(), limits.GetHigh());
}

double KelOpResolution(const KelCurve* curve) {
  KelGeoFactory* factory = curve ? curve->GetContainer() : nullptr;
  return factory ? factory->GetResolution() : KelGetDefaultTolerance().GetResolution();
}

namespace {

// Newton steps on the slope of the distance from the point to a curve, from ioParam and within
// [low, high], each kept only where it brings the foot nearer; eval(t, at, d1, d2) gives the
// curve's point and derivatives, dot the scalar product of its vectors. Answers the distance to
// the foot reached, whose parameter ioParam receives.
template <class Vector, class Point, class Eval, class Dot>
double StepToFoot(const Point& point, double low, double high, double& ioParam, const Eval& eval, const Dot& dot) {
  auto clamp = [&](double t) { return std::min(std::max(low, high), std::max(std::min(low, high), t)); };
  double t = clamp(ioParam);
  Point at;
  Vector d1, d2;
  eval(t, at, d1, d2);
  double d = point.DistanceTo(at);
  for (int i = 0; i < 12 && d > 0; ++i) {
    const Vector gap = at - point;
    const double slope = dot(gap, d1), curvature = dot(d1, d1) + dot(gap, d2);
    if (!(curvature > 0)) break;
    const double next = clamp(t - slope / curvature);
    if (!(std::fabs(next - t) > 1.0e-15 * (1 + std::fabs(t)))) break;
    Point atNext;
    Vector d1Next, d2Next;
    eval(next, atNext, d1Next, d2Next);
    const double dNext = point.DistanceTo(atNext);
    if (!(dNext < d)) break;
    t = next, d = dNext, at = atNext, d1 = d1Next, d2 = d2Next;
  }
  ioParam = t;
  return d;
}

}  // namespace

struct KelOpPointCurveDistance::Rep {
  const KelCurve* curve;
  double low, high, tie;
  Handle(Adaptor3d_Curve) adaptor;  // held for the extrema, which keep a reference to it
  Extrema_ExtPC extrema;
  bool ready = false;     // the extrema set up on the curve
  bool mayMiss = false;   // the kernel may miss a minimum on the curve

  double DistanceAt(const KelMathPoint& point, double t) const {
    return point.DistanceTo(curve->EvalPoint(KelCrvParam(t)));
  }
  // The nearest of samples along the curve, refined between its two neighbours.
  void ScanAndRefine(const KelMathPoint& point, double& oParam, double& oDistance) const;
};

KelOpPointCurveDistance::KelOpPointCurveDistance(const KelCurve* curve, const KelCrvLimits& limits)
    : _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(curve);
  Rep& r = *_rep;
  r.curve = curve;
  r.low = limits.GetLow();
  r.high = limits.GetHigh();
  r.tie = KelOpResolution(curve);
  if (!(r.high > r.low)) return;
  r.adaptor = KelOpCurveAdaptor(curve);
  // The kernel's extrema find no minimum on many curves it knows only as general ones, a
  // curve drawn on a surface of no simpler kind (a p-curve on a B-spline surface, a p-line
  // round a surface of revolution or of extrusion): there the samples' scan stands behind them.
  r.mayMiss = r.adaptor.IsNull() || r.adaptor->GetType() == GeomAbs_OtherCurve;
  if (r.adaptor.IsNull()) return;
  try {
    r.extrema.Initialize(*r.adaptor, r.low, r.high);
    r.ready = true;
  }
  KEL_OCCT_CATCH("the distance from a point to a curve")
}

KelOpPointCurveDistance::~KelOpPointCurveDistance() = default;

void KelOpPointCurveDistance::Rep::ScanAndRefine(const KelMathPoint& point, double& oParam,
                                                 double& oDistance) const {
  constexpr int samples = 64;
  const double step = (high - low) / samples;
  double nearest = low, nearestDistance = DistanceAt(point, low);
  for (int k = 1; k <= samples; ++k) {
    const double t = k == samples ? high : low + k * step;
    const double d = DistanceAt(point, t);
    if (d < nearestDistance) nearest = t, nearestDistance = d;
  }
  double a = std::max(low, nearest - step), b = std::min(high, nearest + step);
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
  double d1 = DistanceAt(point, x1), d2 = DistanceAt(point, x2);
  for (int i = 0; i < 100 && b - a > 1.0e-12 * (1 + std::fabs(a) + std::fabs(b)); ++i) {
    if (d1 <= d2) {
      b = x2, x2 = x1, d2 = d1;
      x1 = b - ratio * (b - a), d1 = DistanceAt(point, x1);
    } else {
      a = x1, x1 = x2, d1 = d2;
      x2 = a + ratio * (b - a), d2 = DistanceAt(point, x2);
    }
  }
  double t = d1 <= d2 ? x1 : x2, d = std::min(d1, d2);
  // The distance is flat at its minimum: a few Newton steps on its derivative give the
  // foot's parameter to the precision the samples cannot.
  for (int i = 0; i < 4; ++i) {
    KelMathPoint at;
    KelMathVector d1v, d2v;
    curve->Eval(KelCrvParam(t), &at, &d1v, &d2v);
    const KelMathVector gap = at - point;
    const double slope = gap * d1v, curvature = d1v * d1v + gap * d2v;
    if (!(curvature > 0)) break;
    const double next = std::min(high, std::max(low, t - slope / curvature));
    const double dn = DistanceAt(point, next);
    if (!(dn <= d)) break;
    t = next, d = dn;
  }
  oParam = t;
  oDistance = d;
}

double KelOpPointCurveDistance::Nearest(const KelMathPoint& point, const double* seed, double& oParam) {
  Rep& r = *_rep;
  double best = -1;
  auto consider = [&](double t, double d) {
    bool better;
    if (best < 0)
      better = true;
    else if (seed && std::fabs(d - best) <= r.tie)
      better = std::fabs(t - *seed) < std::fabs(oParam - *seed);  // equally near: the seed decides
    else
      better = d < best - 1.0e-12;  // else the nearest, the lower parameter on a tie
    if (better) {
      best = d;
      oParam = t;
    }
  };
  consider(r.low, r.DistanceAt(point, r.low));
  consider(r.high, r.DistanceAt(point, r.high));
  if (!(r.high > r.low)) return best;
  bool interior = false, done = false;
  if (r.ready) {
    try {
      r.extrema.Perform(KelToOcct3d<gp_Pnt>(point));
      // A point from which the curve is everywhere at the same distance (the centre of a
      // circle) has no isolated extremum: its ends already give the answer.
      done = r.extrema.IsDone();
      if (done)
        for (int i = 1; i <= r.extrema.NbExt(); ++i)
          if (r.extrema.IsMin(i)) {
            consider(r.extrema.Point(i).Parameter(), std::sqrt(r.extrema.SquareDistance(i)));
            interior = true;
          }
    }
    KEL_OCCT_CATCH("the distance from a point to a curve")
  }
  // Where the kernel finds no minimum on a curve on which it is known to miss them, the
  // nearest sample refined stands for it, so that the answer is never merely the nearer end.
  // Elsewhere a nearest point at an end is the answer the kernel's extrema leave.
  if (!interior && (!done || r.mayMiss)) {
    double t = r.low, d = 0;
    r.ScanAndRefine(point, t, d);
    consider(t, d);
  }
  return best;
}

double KelOpPointCurveDistance::Local(const KelMathPoint& point, double& ioParam) const {
  const Rep& r = *_rep;
  return StepToFoot<KelMathVector>(
      point, r.low, r.high, ioParam,
      [&r](double t, KelMathPoint& at, KelMathVector& d1, KelMathVector& d2) { r.curve->Eval(KelCrvParam(t), &at, &d1, &d2); },
      [](const KelMathVector& a, const KelMathVector& b) { return a * b; });
}

double KelOpDistancePointCurve(const KelCurve* curve, const KelMathPoint& point, const KelCrvLimits& limits,
                               const double* seed, double& oParam) {
  KEL_NULLTRAP(curve);
  KelCurve::Measures* kept = curve->GetMeasures();
  if (!kept) return KelOpPointCurveDistance(curve, limits).Nearest(point, seed, oParam);
  if (!kept->distance || !KelCurve::Measures::Same(kept->distanceLimits, limits.GetLow(), limits.GetHigh())) {
    kept->distance.reset();
    kept->distance = std::make_unique<KelOpPointCurveDistance>(curve, limits);
    kept->distanceLimits = limits;
  }
  return kept->distance->Nearest(point, seed, oParam);
}

double KelOpParametricTolerance(const KelSurface* surface, double tolerance3d) {
  KEL_NULLTRAP(surface);
  Handle(Geom_Surface) s = KelOcctSurface(surface);
  if (s.IsNull()) return tolerance3d;
  try {
    const KelSurLimits& l = surface->GetLimits();
    GeomAdaptor_Surface adaptor(s, l.GetLowU(), l.GetHighU(), l.GetLowV(), l.GetHighV());
    return std::min(adaptor.UResolution(tolerance3d), adaptor.VResolution(tolerance3d));
  }
  KEL_OCCT_CATCH("the parametric tolerance of a surface")
}

namespace {

// The 15 points of Kronrod's extension of the 7-point Gauss rule on [-1, 1] (the points of
// odd index are Gauss's), their weights, and the Gauss weights of points 1, 3, 5 and 7.
constexpr double KronrodPoints[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                     0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                     0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                     0.207784955007898467600689403773245, 0.0};
constexpr double KronrodWeights[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                      0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                      0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                      0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double GaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct Span {
  double lo, hi, value, error, magnitude;  // magnitude: the integral of |f| by the same rule
};

Span Kronrod(const std::function<double(double)>& f, double lo, double hi) {
  const double centre = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
  const double fc = f(centre);
  double kronrod = fc * KronrodWeights[7], gauss = fc * GaussWeights[3], magnitude = std::fabs(fc) * KronrodWeights[7];
  for (int i = 0; i < 7; ++i) {
    const double f1 = f(centre - half * KronrodPoints[i]), f2 = f(centre + half * KronrodPoints[i]);
    kronrod += KronrodWeights[i] * (f1 + f2);
    magnitude += KronrodWeights[i] * (std::fabs(f1) + std::fabs(f2));
    if (i % 2 == 1) gauss += GaussWeights[i / 2] * (f1 + f2);
  }
  return {lo, hi, kronrod * half, std::fabs(kronrod - gauss) * half, magnitude * half};
}

}  // namespace

double KelOpIntegrate(const std::function<double(double)>& f, double a, double b) {
  if (std::fabs(b - a) <= 0) return 0;
  if (a > b) return -KelOpIntegrate(f, b, a);
  // The precision asked is relative to the size of what is integrated: an absolute one is out
  // of reach of double arithmetic on a long curve and made the kernel's rule halve its spans
  // thousands of times. The floor answers a curve of zero length, whose integrand is noise.
  constexpr double relative = 1.0e-12, floor = 1.0e-15;
  constexpr int maxSpans = 4000;
  try {
    // Composite over a few spans first, so that a kink at a knot of a NURBS p-curve stays local;
    // then the span of largest error is halved until the errors add up below the precision.
    std::vector<Span> spans;
    const int first = 8;
    for (int k = 0; k < first; ++k)
      spans.push_back(Kronrod(f, a + (b - a) * k / first, k + 1 == first ? b : a + (b - a) * (k + 1) / first));
    auto larger = [](const Span& x, const Span& y) { return x.error < y.error; };
    std::make_heap(spans.begin(), spans.end(), larger);
    double value = 0, error = 0, magnitude = 0;
    for (const Span& s : spans) value += s.value, error += s.error, magnitude += s.magnitude;
    while (error > std::max(relative * magnitude, floor) && static_cast<int>(spans.size()) < maxSpans) {
      std::pop_heap(spans.begin(), spans.end(), larger);
      const Span worst = spans.back();
      spans.pop_back();
      const double middle = 0.5 * (worst.lo + worst.hi);
      if (!(middle > worst.lo && middle < worst.hi)) {
        // No room left to halve: the span stays as it is and stops counting as an error.
        error -= worst.error;
        spans.push_back({worst.lo, worst.hi, worst.value, 0, worst.magnitude});
        std::push_heap(spans.begin(), spans.end(), larger);
        continue;
      }
      for (const Span& half : {Kronrod(f, worst.lo, middle), Kronrod(f, middle, worst.hi)}) {
        value += half.value, error += half.error, magnitude += half.magnitude;
        spans.push_back(half);
        std::push_heap(spans.begin(), spans.end(), larger);
      }
      value -= worst.value, error -= worst.error, magnitude -= worst.magnitude;
    }
    // The running sums drift by rounding: the spans' own values give the answer.
    double sum = 0;
    for (const Span& s : spans) sum += s.value;
    return sum;
  }
  KEL_OCCT_CATCH("an integration along a curve")
}

struct KelOpPointPCurve2dDistance::Rep {
  const KelPCurve* pcurve;
  double low, high;
  Handle(Adaptor2d_Curve2d) adaptor;  // held for the extrema, which keep a reference to it
  Extrema_ExtPC2d extrema;
  bool ready = false;
};

KelOpPointPCurve2dDistance::KelOpPointPCurve2dDistance(const KelPCurve* pcurve, const KelCrvLimits& limits)
    : _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(pcurve);
  Rep& r = *_rep;
  r.pcurve = pcurve;
  r.low = limits.GetLow();
  r.high = limits.GetHigh();
  r.adaptor = KelOpPCurveAdaptor2d(pcurve, limits);
  if (r.adaptor.IsNull() || r.high <= r.low) return;
  try {
    r.extrema.Initialize(*r.adaptor, r.low, r.high);
    r.ready = true;
  }
  KEL_OCCT_CATCH("the distance from a point to a p-curve in its parameter plane")
}

KelOpPointPCurve2dDistance::~KelOpPointPCurve2dDistance() = default;

double KelOpPointPCurve2dDistance::Nearest(const KelMathPoint2D& point, double& oParam) {
  Rep& r = *_rep;
  double best = -1;
  auto consider = [&](double t, double d) {
    if (best < 0 || d < best) {
      best = d;
      oParam = t;
    }
  };
  for (double t : {r.low, r.high}) {
    KelMathPoint2D p;
    r.pcurve->Eval2D(KelCrvParam(t), &p);
    consider(t, point.DistanceTo(p));
  }
  if (!r.ready) return best;
  try {
    r.extrema.Perform(KelToOcct2d<gp_Pnt2d>(point));
    if (r.extrema.IsDone())
      for (int i = 1; i <= r.extrema.NbExt(); ++i)
        if (r.extrema.IsMin(i)) consider(r.extrema.Point(i).Parameter(), std::sqrt(r.extrema.SquareDistance(i)));
  }
  KEL_OCCT_CATCH("the distance from a point to a p-curve in its parameter plane")
  return best;
}

double KelOpPointPCurve2dDistance::Local(const KelMathPoint2D& point, double& ioParam) const {
  const Rep& r = *_rep;
  return StepToFoot<KelMathVector2D>(
      point, r.low, r.high, ioParam,
      [&r](double t, KelMathPoint2D& at, KelMathVector2D& d1, KelMathVector2D& d2) {
        r.pcurve->Eval2D(KelCrvParam(t), &at, &d1, &d2);
      },
      [](const KelMathVector2D& a, const KelMathVector2D& b) { return a.x * b.x + a.y * b.y; });
}

double KelOpDistancePointPCurve2d(const KelPCurve* pcurve, const KelMathPoint2D& point, const KelCrvLimits& limits,
                                  double& oParam) {
  KEL_NULLTRAP(pcurve);
  return KelOpPointPCurve2dDistance(pcurve, limits).Nearest(point, oParam);
}

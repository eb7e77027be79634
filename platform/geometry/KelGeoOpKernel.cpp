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
#include <math_Function.hxx>
#include <math_GaussSingleIntegration.hxx>

#include <cmath>

#include "KelBasicCurve.h"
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

double KelOpDistancePointCurve(const KelCurve* curve, const KelMathPoint& point, const KelCrvLimits& limits,
                               const double* seed, double& oParam) {
  KEL_NULLTRAP(curve);
  const double low = limits.GetLow(), high = limits.GetHigh();
  const double tie = KelOpResolution(curve);
  double best = -1;
  auto consider = [&](double t, double d) {
    bool better;
    if (best < 0)
      better = true;
    else if (seed && std::fabs(d - best) <= tie)
      better = std::fabs(t - *seed) < std::fabs(oParam - *seed);  // equally near: the seed decides
    else
      better = d < best - 1.0e-12;  // else the nearest, the lower parameter on a tie
    if (better) {
      best = d;
      oParam = t;
    }
  };
  auto distanceAt = [&](double t) { return point.DistanceTo(curve->EvalPoint(KelCrvParam(t))); };
  consider(low, distanceAt(low));
  consider(high, distanceAt(high));
  Handle(Adaptor3d_Curve) adaptor = KelOpCurveAdaptor(curve);
  bool interior = false;
  if (!adaptor.IsNull() && high > low) {
    try {
      Extrema_ExtPC extrema(KelToOcct3d<gp_Pnt>(point), *adaptor, low, high);
      // A point from which the curve is everywhere at the same distance (the centre of a
      // circle) has no isolated extremum: its ends already give the answer.
      if (extrema.IsDone())
        for (int i = 1; i <= extrema.NbExt(); ++i)
          if (extrema.IsMin(i)) {
            consider(extrema.Point(i).Parameter(), std::sqrt(extrema.SquareDistance(i)));
            interior = true;
          }
    }
    KEL_OCCT_CATCH("the distance from a point to a curve")
  }
  // The kernel finds no minimum on some curves on surfaces it only knows as general ones (a
  // p-line round a surface of revolution or of extrusion): the nearest of samples along the
  // curve, refined between its two neighbours, then stands for it, so that the answer is
  // never merely the nearer end.
  if (!interior && high > low) {
    constexpr int samples = 64;
    const double step = (high - low) / samples;
    double nearest = low, nearestDistance = distanceAt(low);
    for (int k = 1; k <= samples; ++k) {
      const double t = k == samples ? high : low + k * step;
      const double d = distanceAt(t);
      if (d < nearestDistance) nearest = t, nearestDistance = d;
    }
    double a = std::max(low, nearest - step), b = std::min(high, nearest + step);
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
    double d1 = distanceAt(x1), d2 = distanceAt(x2);
    for (int i = 0; i < 100 && b - a > 1.0e-12 * (1 + std::fabs(a) + std::fabs(b)); ++i) {
      if (d1 <= d2) {
        b = x2, x2 = x1, d2 = d1;
        x1 = b - ratio * (b - a), d1 = distanceAt(x1);
      } else {
        a = x1, x1 = x2, d1 = d2;
        x2 = a + ratio * (b - a), d2 = distanceAt(x2);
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
      const double dn = distanceAt(next);
      if (!(dn <= d)) break;
      t = next, d = dn;
    }
    consider(t, d);
  }
  return best;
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

class FunctionOf : public math_Function {
 public:
  explicit FunctionOf(const std::function<double(double)>& f) : _f(f) {}
  Standard_Boolean Value(const Standard_Real x, Standard_Real& y) override {
    y = _f(x);
    return Standard_True;
  }

 private:
  const std::function<double(double)>& _f;
};

}  // namespace

double KelOpIntegrate(const std::function<double(double)>& f, double a, double b) {
  if (std::fabs(b - a) <= 0) return 0;
  if (a > b) return -KelOpIntegrate(f, b, a);
  FunctionOf function(f);
  // Composite over a few spans so that a kink at a knot of a NURBS p-curve stays local.
  const int spans = 8;
  double sum = 0;
  for (int k = 0; k < spans; ++k) {
    double lo = a + (b - a) * k / spans, hi = a + (b - a) * (k + 1) / spans;
    try {
      math_GaussSingleIntegration gauss(function, lo, hi, 20, 1.0e-13);
      if (gauss.IsDone()) {
        sum += gauss.Value();
        continue;
      }
      // Not converged to the requested precision: the highest fixed order is the best left.
      math_GaussSingleIntegration fixed(function, lo, hi, 61);
      sum += fixed.Value();
    }
    KEL_OCCT_CATCH("an integration along a curve")
  }
  return sum;
}

double KelOpDistancePointPCurve2d(const KelPCurve* pcurve, const KelMathPoint2D& point, const KelCrvLimits& limits,
                                  double& oParam) {
  KEL_NULLTRAP(pcurve);
  const double low = limits.GetLow(), high = limits.GetHigh();
  double best = -1;
  auto consider = [&](double t, double d) {
    if (best < 0 || d < best) {
      best = d;
      oParam = t;
    }
  };
  for (double t : {low, high}) {
    KelMathPoint2D p;
    pcurve->Eval2D(KelCrvParam(t), &p);
    consider(t, point.DistanceTo(p));
  }
  Handle(Adaptor2d_Curve2d) adaptor = KelOpPCurveAdaptor2d(pcurve, limits);
  if (adaptor.IsNull() || high <= low) return best;
  try {
    Extrema_ExtPC2d extrema(KelToOcct2d<gp_Pnt2d>(point), *adaptor, low, high);
    if (extrema.IsDone())
      for (int i = 1; i <= extrema.NbExt(); ++i)
        if (extrema.IsMin(i)) consider(extrema.Point(i).Parameter(), std::sqrt(extrema.SquareDistance(i)));
  }
  KEL_OCCT_CATCH("the distance from a point to a p-curve in its parameter plane")
  return best;
}

#pragma once
// What the geometric operators share on the kernel side: exact kernel views of our curves
// and surfaces, and the few measures several operators are made of. Only the operators'
// .cpp files use it; like KelOcctHandles.h it names kernel classes without including them.
#include <functional>
#include <memory>
#include <vector>

#include "KelCrvLimits.h"
#include "KelMathPoint.h"
#include "KelMathPoint2D.h"

class Adaptor3d_Curve;
class Adaptor2d_Curve2d;
class KelCurve;
class KelPCurve;
class KelSurface;
namespace opencascade {
template <class T>
class handle;
}

// The exact kernel curve of a curve, of the curve's own parameter: a basic curve's kernel
// curve, the p-curve's 2D curve composed with its surface (no approximation), an edge
// curve's first member. Null for a curve of no known kind.
opencascade::handle<Adaptor3d_Curve> KelOpCurveAdaptor(const KelCurve* curve);
// The p-curve's 2D curve, over the given limits.
opencascade::handle<Adaptor2d_Curve2d> KelOpPCurveAdaptor2d(const KelPCurve* pcurve, const KelCrvLimits& limits);

// The smallest distance from the point to the curve over the limits, whose ends count;
// oParam receives the parameter of the nearest point. Among nearest points equal within
// the factory resolution, the one nearest to the seed (when given) is taken, else the one
// of lowest parameter. The set-up is the one the curve keeps (KelOpPointCurveDistance::For).
double KelOpDistancePointCurve(const KelCurve* curve, const KelMathPoint& point, const KelCrvLimits& limits,
                               const double* seed, double& oParam);

// The distance from points to one curve over fixed limits, set up once for every point asked:
// the kernel's extrema on a line or a conic, which they solve in closed form; on any other
// curve its polygon (its spans, each cut where it turns by more than 15 degrees), whose pieces
// nearer the point than their neighbours hold the basins of the distance, each stepped to its
// foot by Newton from the piece's nearest point. The curve is read, not held: it outlives the
// object.
class KelOpPointCurveDistance {
 public:
  KelOpPointCurveDistance(const KelCurve* curve, const KelCrvLimits& limits);
  ~KelOpPointCurveDistance();
  KelOpPointCurveDistance(const KelOpPointCurveDistance&) = delete;
  KelOpPointCurveDistance& operator=(const KelOpPointCurveDistance&) = delete;

  // The set-up the curve keeps for the limits (KelCurve::GetMeasures), made on the first
  // call; a new one for each call while the curve keeps none. The answers are the same.
  static std::shared_ptr<KelOpPointCurveDistance> For(const KelCurve* curve, const KelCrvLimits& limits);

  // The answer of KelOpDistancePointCurve, the same for the same point.
  double Nearest(const KelMathPoint& point, const double* seed, double& oParam);
  // A distance never above the smallest one, from the curve's polygon alone (without
  // evaluating the curve), and in oParam the parameter of the polygon's point nearest the
  // point; negative where no polygon stands for the curve (a line or a conic).
  double LowerBound(const KelMathPoint& point, double& oParam) const;
  // The distance to the foot reached by stepping along the curve from ioParam (Newton steps
  // on the distance's slope, within the limits), which ioParam then receives: a distance to
  // a point of the curve, so never below the smallest one, and that one wherever the point
  // moved little since ioParam was its foot.
  // Given enough, the steps stop at the first foot within it (a point shown near enough); on a
  // p-line along an iso line of its surface, a distance that stands clear of enough may then
  // be the iso curve's (the same curve, to a thousandth of the resolution): it compares with
  // enough as the p-line's own does.
  double Local(const KelMathPoint& point, double& ioParam, double enough = 0) const;

 private:
  struct Rep;
  std::unique_ptr<Rep> _rep;
};

// The parametric tolerance of the surface for a length of space: the largest step of either
// parameter that moves the point by no more than tolerance3d anywhere on the surface (the
// smaller of the kernel's U and V resolutions).
double KelOpParametricTolerance(const KelSurface* surface, double tolerance3d);

// The integral of f over [a, b] by adaptive Gauss-Kronrod quadrature, to a precision
// relative to the integral of |f| (1e-12 of it), with an absolute floor for an integral of
// nothing (a curve of zero length).
double KelOpIntegrate(const std::function<double(double)>& f, double a, double b);
// The same started on the spans between the breaks (increasing; those outside ]a, b[ are
// skipped) instead of eight equal ones: where f is a polynomial on each span of low degree
// (the area element of a polynomial p-curve on its knot spans), each span is exact at once.
double KelOpIntegrate(const std::function<double(double)>& f, double a, double b, const std::vector<double>& breaks);
// The breaks between which the p-curve's 2D curve is one polynomial over [a, b] (either
// order), b's end included: its knots inside, for a straight or non-rational, non-periodic
// B-spline 2D curve used within its range; false for other curves.
bool KelOpPolynomialSpans(const KelPCurve* pcurve, double a, double b, std::vector<double>& oBreaks);

// The resolution of the curve's factory, or the host default outside a factory.
double KelOpResolution(const KelCurve* curve);

// The same in the parameter plane of a p-curve's surface: the smallest distance from the
// point of the plane to the p-curve's 2D curve over the limits, ends included.
double KelOpDistancePointPCurve2d(const KelPCurve* pcurve, const KelMathPoint2D& point, const KelCrvLimits& limits,
                                  double& oParam);

// The same for many points of the plane, set up once per p-curve and limits.
class KelOpPointPCurve2dDistance {
 public:
  KelOpPointPCurve2dDistance(const KelPCurve* pcurve, const KelCrvLimits& limits);
  ~KelOpPointPCurve2dDistance();
  KelOpPointPCurve2dDistance(const KelOpPointPCurve2dDistance&) = delete;
  KelOpPointPCurve2dDistance& operator=(const KelOpPointPCurve2dDistance&) = delete;

  // The answer of KelOpDistancePointPCurve2d.
  double Nearest(const KelMathPoint2D& point, double& oParam);
  // As KelOpPointCurveDistance::Local, in the parameter plane.
  double Local(const KelMathPoint2D& point, double& ioParam, double enough = 0) const;
  // A distance never above the smallest one, from boxes that hold the curve for certain (its
  // segment when straight, the control points of each Bezier piece of a B-spline used within
  // its range), and in oParam the middle of the piece nearest the point; negative for a curve
  // of any other kind.
  double LowerBound(const KelMathPoint2D& point, double& oParam) const;

 private:
  struct Rep;
  std::unique_ptr<Rep> _rep;
};

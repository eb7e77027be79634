#pragma once
// What the geometric operators share on the kernel side: exact kernel views of our curves
// and surfaces, and the few measures several operators are made of. Only the operators'
// .cpp files use it; like KelOcctHandles.h it names kernel classes without including them.
#include <functional>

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
// of lowest parameter.
double KelOpDistancePointCurve(const KelCurve* curve, const KelMathPoint& point, const KelCrvLimits& limits,
                               const double* seed, double& oParam);

// The parametric tolerance of the surface for a length of space: the largest step of either
// parameter that moves the point by no more than tolerance3d anywhere on the surface (the
// smaller of the kernel's U and V resolutions).
double KelOpParametricTolerance(const KelSurface* surface, double tolerance3d);

// The integral of f over [a, b], by the kernel's adaptive Gauss integration.
double KelOpIntegrate(const std::function<double(double)>& f, double a, double b);

// The resolution of the curve's factory, or the host default outside a factory.
double KelOpResolution(const KelCurve* curve);

// The same in the parameter plane of a p-curve's surface: the smallest distance from the
// point of the plane to the p-curve's 2D curve over the limits, ends included.
double KelOpDistancePointPCurve2d(const KelPCurve* pcurve, const KelMathPoint2D& point, const KelCrvLimits& limits,
                                  double& oParam);

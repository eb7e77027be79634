// The factory's creation functions for a caller: each definition is checked, made by the
// geometric kernel and adopted.
#include <GC_MakeArcOfCircle.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelMacroPoint.h"
#include "KelMathPoint2D.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelNurbsSurface.h"
#include "KelOcctHandles.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelPointOnEdgeCurve.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// A unit direction from a vector longer than the factory's null-vector threshold.
gp_Dir Direction(const KelGeoFactory* factory, const KelMathVector& v, const char* what) {
  // Finiteness comes first, so that the length test below works on real numbers only.
  KelGeoCheckFinite(v, what);
  // The square norm is compared with a squared threshold; a vector exactly at the threshold is
  // refused too. gp_Dir normalises its input and would itself fail only for a norm near zero.
  if (!(v.SquareNorm() > factory->GetTolerance().GetSquareNormThreshold()))
    KEL_GEOMETRIC_REQUEST_ERROR(std::string("null direction: ") + what);
  try {
    return KelToOcct3d<gp_Dir>(v);
  }
  KEL_OCCT_CATCH("making a direction")
}

// The frame of an axis and a reference direction, which is made square to the axis.
gp_Ax3 Frame(const KelGeoFactory* factory, const KelMathPoint& origin, const KelMathVector& axis,
             const KelMathVector& xDir) {
  KelGeoCheckFinite(origin, "origin");
  gp_Dir z = Direction(factory, axis, "axis");
  KelMathVector zv = KelFromOcct3d<KelMathVector>(z);
  // Subtracting the part of xDir along the unit axis leaves the part square to it. For axis (0, 0,
  // 5) and xDir (1, 0, 1), zv is (0, 0, 1), the product is 1 and x becomes (1, 0, 0). An xDir
  // parallel to the axis leaves a null vector, which the next call refuses.
  KelMathVector x = xDir - zv * (xDir * zv);
  gp_Dir reference = Direction(factory, x, "reference direction square to the axis");
  // The kernel refuses a frame whose directions it finds parallel, after our own checks.
  try {
    return gp_Ax3(KelToOcct3d<gp_Pnt>(origin), z, reference);
  }
  KEL_OCCT_CATCH("making an axis frame")
}

// The negated comparison refuses NaN, zero, negative lengths and a length equal to the resolution;
// infinity passes it and is caught by isfinite. At a resolution of 0.001, a length of 0.001 is
// refused and 0.002 accepted.
void CheckLength(const KelGeoFactory* factory, double length, const char* what) {
  if (!(length > factory->GetResolution()) || !std::isfinite(length))
    KEL_GEOMETRIC_REQUEST_ERROR(std::string(what) + " not above the resolution");
}

// Sets the limits asked for on the new surface; limits it refuses take it out of the
// factory again before the error goes on.
template <class S>
S* WithLimits(S* surface, const KelSurLimits* limits) {
  if (!limits) return surface;
  // The error is handed back instead of passing straight through, which leaves room to remove the
  // surface before throwing it on.
  KelError* error = GevTkCompatCtx([&] { surface->SetLimits(*limits); });
  if (!error) return surface;
  // This drops the factory's reference, so the surface must not be used after this line.
  surface->GetContainer()->Remove(surface);
  throw error;
}

// The kernel's arrays are given indices from 1 here, so element k goes to k + 1. Callers pass
// lists that CheckNurbs has accepted, which hold at least two entries; an empty one would give the
// bounds 1 to 0.
TColStd_Array1OfReal Reals(const std::vector<double>& values) {
  TColStd_Array1OfReal array(1, static_cast<int>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) array.SetValue(static_cast<int>(k + 1), values[k]);
  return array;
}

TColStd_Array1OfInteger Integers(const std::vector<int>& values) {
  TColStd_Array1OfInteger array(1, static_cast<int>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) array.SetValue(static_cast<int>(k + 1), values[k]);
  return array;
}

// Knots and multiplicities that fit a B-spline of the degree and number of poles, with the
// weights (none, or one per pole); the kernel's own check is the last word.
void CheckNurbs(int degree, size_t nbPoles, const std::vector<double>& weights, const std::vector<double>& knots,
                const std::vector<int>& mults, const char* what) {
  // The loop below indexes mults by the number of knots, so equal sizes must be established first;
  // when they differ, ok is false and the loop does not start.
  bool ok = degree >= 1 && nbPoles >= 2 && knots.size() >= 2 && knots.size() == mults.size() &&
            (weights.empty() || weights.size() == nbPoles);
  // The degree and multiplicities are the caller's: counted wide, so that none overflows int.
  const long long order = static_cast<long long>(degree) + 1;
  long long sum = 0;
  for (size_t k = 0; ok && k < knots.size(); ++k) {
    // Knots must rise strictly, because a repeated knot is expressed by its multiplicity.
    ok = mults[k] >= 1 && mults[k] <= order && (k == 0 || knots[k] > knots[k - 1]);
    sum += mults[k];
  }
  for (double w : weights) ok = ok && w > 0;
  // These checks run before the verdict below, so a NaN or infinite value is reported as such and
  // not as an inconsistent definition.
  for (double w : weights) KelGeoCheckFinite(w, "NURBS weight");
  for (double knot : knots) KelGeoCheckFinite(knot, "NURBS knot");
  // The multiplicities must add up to poles + degree + 1. A cubic with 4 poles, knots {0, 1} and
  // multiplicities {4, 4} gives 8 = 4 + 4 and passes; a fifth pole would need 9, for instance
  // through an inner knot of multiplicity 1. The sum is partial when the loop stopped early, but
  // ok is then false.
  if (!ok || sum != static_cast<long long>(nbPoles) + order)
    KEL_GEOMETRIC_REQUEST_ERROR(std::string("inconsistent NURBS definition: ") + what);
}

}  // namespace

KelCartesianPoint* KelGeoFactory::CreateCartesianPoint(const KelMathPoint& point) {
  // Checked before the allocation, so a refused point leaves nothing in the factory.
  KelGeoCheckFinite(point, "point");
  return Adopt(new KelCartesianPoint(point));
}

KelMacroPoint* KelGeoFactory::CreateMacroPoint() { return Adopt(new KelMacroPoint()); }

KelPointOnEdgeCurve* KelGeoFactory::CreatePointOnEdgeCurve(KelEdgeCurve* edgeCurve, const KelCrvParam& param) {
  KEL_NULLTRAP(edgeCurve);
  return Adopt(new KelPointOnEdgeCurve(edgeCurve, param));
}

KelPointOnEdgeCurve* KelGeoFactory::CreatePointOnEdgeCurve(KelCurve* member, const KelCrvParam& memberParam,
                                                           KelEdgeCurve* edgeCurve) {
  KEL_NULLTRAP(edgeCurve);
  KEL_NULLTRAP(member);
  return Adopt(new KelPointOnEdgeCurve(edgeCurve, member, memberParam));
}

KelSurface* KelGeoFactory::CreatePlane(const KelMathPoint& origin, const KelMathVector& dirU,
                                       const KelMathVector& dirV, const KelSurLimits* limits) {
  Handle(Geom_Surface) plane;
  KelGeoCheckFinite(origin, "plane origin");
  KelGeoCheckFinite(dirV, "plane V");
  gp_Dir u = Direction(this, dirU, "plane U");
  KelMathVector uv = KelFromOcct3d<KelMathVector>(u);
  // As uv is a unit vector, the normal's length is that of the part of dirV square to U, and
  // parallel directions give a null normal that the next call refuses. For dirU (2, 0, 0) and dirV
  // (1, 3, 0), uv is (1, 0, 0) and the normal (0, 0, 3).
  KelMathVector normal = uv ^ dirV;
  gp_Dir n = Direction(this, normal, "plane normal (U and V parallel)");
  try {
    // gp_Ax3 takes the main direction, then X, and derives Y as n ^ u. In the same case Y, and so
    // V, is (0, 1, 0): square to U although dirV is not.
    plane = new Geom_Plane(gp_Ax3(KelToOcct3d<gp_Pnt>(origin), n, u));
  }
  KEL_OCCT_CATCH("making a plane")
  return WithLimits(KelOcctMakeSurface(this, plane), limits);
}

KelSurface* KelGeoFactory::CreateCylinder(const KelMathPoint& origin, const KelMathVector& axis,
                                          const KelMathVector& xDir, double radius, const KelSurLimits* limits) {
  // Tested against the factory's resolution here, because the kernel refuses a negative radius but
  // takes a zero one.
  CheckLength(this, radius, "cylinder radius");
  gp_Ax3 frame = Frame(this, origin, axis, xDir);
  Handle(Geom_Surface) s;
  try {
    s = new Geom_CylindricalSurface(frame, radius);
  }
  KEL_OCCT_CATCH("making a cylinder")
  return WithLimits(KelOcctMakeSurface(this, s), limits);
}

KelSurface* KelGeoFactory::CreateCone(const KelMathPoint& origin, const KelMathVector& axis, const KelMathVector& xDir,
                                      double radius, double semiAngle, const KelSurLimits* limits) {
  // Either sign is accepted, so the absolute value is tested. At 0 the cone would degenerate to a
  // cylinder and at pi/2 to a plane; the angular tolerance keeps the angle clear of both. NaN
  // fails the first comparison and is refused.
  if (!(std::fabs(semiAngle) > GetTolerance().GetAngular() && std::fabs(semiAngle) < KelPI / 2 - GetTolerance().GetAngular()))
    KEL_GEOMETRIC_REQUEST_ERROR("cone semi-angle outside ]0, pi/2[");
  // CheckLength does not serve here, because a zero radius is valid: it puts the apex at the
  // origin.
  if (!(radius >= 0) || !std::isfinite(radius)) KEL_GEOMETRIC_REQUEST_ERROR("negative cone radius");
  gp_Ax3 frame = Frame(this, origin, axis, xDir);
  Handle(Geom_Surface) s;
  try {
    // The kernel takes the angle before the radius, the reverse of this function's order. The
    // radius at V is radius + V * sin(semiAngle): with radius 0 and angle pi/6, V = 2 gives 1.
    s = new Geom_ConicalSurface(frame, semiAngle, radius);
  }
  KEL_OCCT_CATCH("making a cone")
  return WithLimits(KelOcctMakeSurface(this, s), limits);
}

KelSurface* KelGeoFactory::CreateSphere(const KelMathPoint& center, const KelMathVector& axis,
                                        const KelMathVector& xDir, double radius, const KelSurLimits* limits) {
  CheckLength(this, radius, "sphere radius");
  // The axis runs through the poles and the frame's X direction is where U starts, so both
  // directions shape the parameters of a full sphere too.
  gp_Ax3 frame = Frame(this, center, axis, xDir);
  Handle(Geom_Surface) s;
  try {
    s = new Geom_SphericalSurface(frame, radius);
  }
  KEL_OCCT_CATCH("making a sphere")
  return WithLimits(KelOcctMakeSurface(this, s), limits);
}

KelSurface* KelGeoFactory::CreateTorus(const KelMathPoint& center, const KelMathVector& axis, const KelMathVector& xDir,
                                       double majorRadius, double minorRadius, const KelSurLimits* limits) {
  // Each radius is held to the resolution on its own; the two are not compared with each other.
  CheckLength(this, minorRadius, "torus minor radius");
  CheckLength(this, majorRadius, "torus major radius");
  gp_Ax3 frame = Frame(this, center, axis, xDir);
  Handle(Geom_Surface) s;
  try {
    s = new Geom_ToroidalSurface(frame, majorRadius, minorRadius);
  }
  KEL_OCCT_CATCH("making a torus")
  return WithLimits(KelOcctMakeSurface(this, s), limits);
}

KelSurface* KelGeoFactory::CreateRevolutionSurface(KelCurve* profile, const KelMathPoint& origin,
                                                   const KelMathVector& axis, const KelSurLimits* limits) {
  KEL_NULLTRAP(profile);
  double first = 0, last = 0;
  // KelOcctCurve answers the kernel curve and fills first and last with the range to sweep.
  Handle(Geom_Curve) curve = KelOcctCurve(profile, first, last);
  if (curve.IsNull()) KEL_GEOMETRIC_REQUEST_ERROR("revolution profile without a 3D curve");
  gp_Dir z = Direction(this, axis, "revolution axis");
  Handle(Geom_Surface) s;
  try {
    // The profile is trimmed because a kernel curve can run past the profile's limits, as a
    // Geom_Line does without end. V then covers first to last only.
    s = new Geom_SurfaceOfRevolution(new Geom_TrimmedCurve(curve, first, last), gp_Ax1(KelToOcct3d<gp_Pnt>(origin), z));
  }
  KEL_OCCT_CATCH("making a surface of revolution")
  return WithLimits(KelOcctMakeSurface(this, s), limits);
}

KelSurface* KelGeoFactory::CreateExtrusionSurface(KelCurve* profile, const KelMathVector& direction,
                                                  const KelSurLimits* limits) {
  KEL_NULLTRAP(profile);
  double first = 0, last = 0;
  Handle(Geom_Curve) curve = KelOcctCurve(profile, first, last);
  if (curve.IsNull()) KEL_GEOMETRIC_REQUEST_ERROR("extrusion profile without a 3D curve");
  gp_Dir d = Direction(this, direction, "extrusion direction");
  Handle(Geom_Surface) s;
  try {
    // Trimming bounds U to the profile's range. V has no bound in the kernel's extrusion surface.
    s = new Geom_SurfaceOfLinearExtrusion(new Geom_TrimmedCurve(curve, first, last), d);
  }
  KEL_OCCT_CATCH("making a surface of linear extrusion")
  return WithLimits(KelOcctMakeSurface(this, s), limits);
}

// The cast at the end relies on KelOcctMakeSurface making a KelNurbsSurface from a B-spline
// surface.
KelNurbsSurface* KelGeoFactory::CreateNurbsSurface(int degreeU, int degreeV, int nbPolesU, int nbPolesV,
                                                   const std::vector<KelMathPoint>& poles,
                                                   const std::vector<double>& weights,
                                                   const std::vector<double>& knotsU, const std::vector<int>& multsU,
                                                   const std::vector<double>& knotsV, const std::vector<int>& multsV,
                                                   const KelSurLimits* limits) {
  // Both counts must be positive before the conversion to size_t, where a negative one would turn
  // into a huge number; otherwise count is 0 and the next line refuses the call.
  const size_t count = nbPolesU > 0 && nbPolesV > 0 ? static_cast<size_t>(nbPolesU) * static_cast<size_t>(nbPolesV) : 0;
  if (count == 0 || poles.size() != count) KEL_GEOMETRIC_REQUEST_ERROR("NURBS surface poles do not fill the grid");
  if (!weights.empty() && weights.size() != count) KEL_GEOMETRIC_REQUEST_ERROR("NURBS surface weights do not fill the grid");
  for (double w : weights) {
    KelGeoCheckFinite(w, "NURBS surface weight");
    if (!(w > 0)) KEL_GEOMETRIC_REQUEST_ERROR("NURBS surface weight not positive");
  }
  for (const KelMathPoint& pole : poles) KelGeoCheckFinite(pole, "NURBS surface pole");
  // The weights belong to the whole grid and are checked above, so each direction passes none
  // here. These calls also require at least two poles in each direction.
  CheckNurbs(degreeU, static_cast<size_t>(nbPolesU), {}, knotsU, multsU, "surface U");
  CheckNurbs(degreeV, static_cast<size_t>(nbPolesV), {}, knotsV, multsV, "surface V");
  TColgp_Array2OfPnt p(1, nbPolesU, 1, nbPolesV);
  TColStd_Array2OfReal w(1, nbPolesU, 1, nbPolesV);
  // The flat list, with V running fastest, is spread over tables with indices from 1. In a 3 x 4
  // grid, i = 2 and j = 1 give k = 2 * 4 + 1 = 9, stored at (3, 2).
  for (int i = 0; i < nbPolesU; ++i)
    for (int j = 0; j < nbPolesV; ++j) {
      size_t k = static_cast<size_t>(i * nbPolesV + j);
      p.SetValue(i + 1, j + 1, KelToOcct3d<gp_Pnt>(poles[k]));
      w.SetValue(i + 1, j + 1, weights.empty() ? 1.0 : weights[k]);
    }
  Handle(Geom_Surface) s;
  try {
    // The constructor without weights makes a non-rational surface; the table of ones in w is not
    // used then.
    if (weights.empty())
      s = new Geom_BSplineSurface(p, Reals(knotsU), Reals(knotsV), Integers(multsU), Integers(multsV), degreeU, degreeV);
    else
      s = new Geom_BSplineSurface(p, w, Reals(knotsU), Reals(knotsV), Integers(multsU), Integers(multsV), degreeU,
                                  degreeV);
  }
  KEL_OCCT_CATCH("making a NURBS surface")
  return WithLimits(static_cast<KelNurbsSurface*>(KelOcctMakeSurface(this, s)), limits);
}

KelBasicCurve* KelGeoFactory::CreateLine(const KelMathPoint& start, const KelMathPoint& end) {
  KelGeoCheckFinite(start, "line start");
  KelGeoCheckFinite(end, "line end");
  double length = start.DistanceTo(end);
  // Must precede the kernel call, as coincident points would give gp_Dir a null vector.
  CheckLength(this, length, "line length");
  Handle(Geom_Curve) line;
  try {
    // gp_Dir normalises the difference, so the line's parameter is a distance and the range 0 to
    // length stops at the end point. From (0, 0, 0) to (3, 4, 0) the direction is (0.6, 0.8, 0)
    // and the range 0 to 5.
    line = new Geom_Line(KelToOcct3d<gp_Pnt>(start), KelToOcct3d<gp_Dir>(end - start));
  }
  KEL_OCCT_CATCH("making a line")
  return KelOcctMakeCurve(this, line, 0, length);
}

namespace {

// The angles of an arc: increasing, at most one turn apart.
void CheckArc(double startAngle, double endAngle) {
  KelGeoCheckFinite(startAngle, "arc start angle");
  KelGeoCheckFinite(endAngle, "arc end angle");
  // Only the difference is bounded, not the angles: 3pi/2 to 5pi/2 is a valid half turn, while
  // 3pi/2 to pi/2 is refused. The 1.0e-12 lets a full turn pass when rounding puts the difference
  // slightly above 2 * pi.
  if (!(endAngle > startAngle) || endAngle - startAngle > 2 * KelPI + 1.0e-12)
    KEL_GEOMETRIC_REQUEST_ERROR("arc angles not increasing within one turn");
}

}  // namespace

KelBasicCurve* KelGeoFactory::CreateCircle(const KelMathPoint& center, const KelMathVector& normal,
                                           const KelMathVector& xDir, double radius, double startAngle,
                                           double endAngle) {
  CheckLength(this, radius, "circle radius");
  CheckArc(startAngle, endAngle);
  gp_Ax3 frame = Frame(this, center, normal, xDir);
  Handle(Geom_Curve) circle;
  try {
    // Geom_Circle takes a right-handed gp_Ax2, which is what makes the angles grow
    // counterclockwise about normal.
    circle = new Geom_Circle(frame.Ax2(), radius);
  }
  KEL_OCCT_CATCH("making a circle")
  return KelOcctMakeCurve(this, circle, startAngle, endAngle);
}

KelBasicCurve* KelGeoFactory::CreateEllipse(const KelMathPoint& center, const KelMathVector& normal,
                                            const KelMathVector& majorDir, double majorRadius, double minorRadius,
                                            double startAngle, double endAngle) {
  // The minor radius is held to the resolution and the major one to the minor, so both end up
  // above the resolution. Equal radii pass.
  CheckLength(this, minorRadius, "ellipse minor radius");
  KelGeoCheckFinite(majorRadius, "ellipse major radius");
  if (!(majorRadius >= minorRadius)) KEL_GEOMETRIC_REQUEST_ERROR("ellipse major radius below the minor one");
  CheckArc(startAngle, endAngle);
  gp_Ax3 frame = Frame(this, center, normal, majorDir);
  Handle(Geom_Curve) ellipse;
  try {
    ellipse = new Geom_Ellipse(frame.Ax2(), majorRadius, minorRadius);
  }
  KEL_OCCT_CATCH("making an ellipse")
  return KelOcctMakeCurve(this, ellipse, startAngle, endAngle);
}

KelBasicCurve* KelGeoFactory::CreateNurbsCurve(int degree, const std::vector<KelMathPoint>& poles,
                                               const std::vector<double>& weights, const std::vector<double>& knots,
                                               const std::vector<int>& mults) {
  // Runs before the arrays are sized: it guarantees at least two poles and, where weights are
  // given, one per pole.
  CheckNurbs(degree, poles.size(), weights, knots, mults, "curve");
  for (const KelMathPoint& pole : poles) KelGeoCheckFinite(pole, "NURBS curve pole");
  TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
  for (size_t k = 0; k < poles.size(); ++k) p.SetValue(static_cast<int>(k + 1), KelToOcct3d<gp_Pnt>(poles[k]));
  // The limits are read from the finished curve and not from the end knots, which differ when the
  // end multiplicities are below degree + 1. Degree 2 with 3 poles and knots 0 to 5, each of
  // multiplicity 1, gives the range 2 to 3.
  Handle(Geom_BSplineCurve) curve;
  try {
    if (weights.empty())
      curve = new Geom_BSplineCurve(p, Reals(knots), Integers(mults), degree);
    else
      curve = new Geom_BSplineCurve(p, Reals(weights), Reals(knots), Integers(mults), degree);
  }
  KEL_OCCT_CATCH("making a NURBS curve")
  return KelOcctMakeCurve(this, curve, curve->FirstParameter(), curve->LastParameter());
}

KelPLine* KelGeoFactory::CreatePLine(KelSurface* surface, const KelSurParam& start, const KelSurParam& end) {
  KEL_NULLTRAP(surface);
  // The parameters are wrapped in a 2D point for the finiteness check only; the p-line is made
  // from the originals.
  KelGeoCheckFinite(KelMathPoint2D(start.GetParamU(), start.GetParamV()), "p-line start");
  KelGeoCheckFinite(KelMathPoint2D(end.GetParamU(), end.GetParamV()), "p-line end");
  return Adopt(new KelPLine(surface, start, end));
}

KelPNurbs* KelGeoFactory::CreatePNurbs(KelSurface* surface, int degree, const std::vector<KelMathPoint2D>& poles,
                                       const std::vector<double>& weights, const std::vector<double>& knots,
                                       const std::vector<int>& mults) {
  KEL_NULLTRAP(surface);
  CheckNurbs(degree, poles.size(), weights, knots, mults, "p-curve");
  for (const KelMathPoint2D& pole : poles) KelGeoCheckFinite(pole, "NURBS p-curve pole");
  TColgp_Array1OfPnt2d p(1, static_cast<int>(poles.size()));
  // The poles are (U, V) pairs in the surface's parameter plane, hence the kernel's 2D types.
  for (size_t k = 0; k < poles.size(); ++k) p.SetValue(static_cast<int>(k + 1), KelToOcct2d<gp_Pnt2d>(poles[k]));
  // As for the 3D curve, the range comes from the finished curve. The cast below relies on
  // KelOcctMakePCurve making a KelPNurbs from a B-spline.
  Handle(Geom2d_BSplineCurve) curve;
  try {
    if (weights.empty())
      curve = new Geom2d_BSplineCurve(p, Reals(knots), Integers(mults), degree);
    else
      curve = new Geom2d_BSplineCurve(p, Reals(weights), Reals(knots), Integers(mults), degree);
  }
  KEL_OCCT_CATCH("making a NURBS p-curve")
  return static_cast<KelPNurbs*>(KelOcctMakePCurve(this, surface, curve, curve->FirstParameter(), curve->LastParameter()));
}

/*
 * Rebuilds a p-curve on a target surface, either through an affine map of the parameter plane or
 * unchanged over chosen limits. Both functions branch alike: a p-line is remade from its two
 * mapped or evaluated end points, while another p-curve goes through its kernel 2D curve, stripped
 * of trims and copied so that the source stays as it was.
 */
#include "KelPCurveAffineImage.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPLine.h"

KelPCurve* KelMakePCurveAffineImage(KelGeoFactory* factory, const KelPCurve* pcurve, KelSurface* target,
                                    const KelMathAffineMap2D& map, KelMathTransformation1D& oParamMap) {
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(pcurve);
  KEL_NULLTRAP(target);
  const KelCrvLimits& limits = pcurve->GetLimits();
  const double epsilon = factory->GetTolerance().GetParametricEpsilon();
  if (auto pline = dynamic_cast<const KelPLine*>(pcurve)) {
    const KelMathPoint2D a = map * pline->GetStartSurParam().GetPoint2D();
    const KelMathPoint2D b = map * pline->GetEndSurParam().GetPoint2D();
    const double length = (pline->GetEndSurParam().GetPoint2D() - pline->GetStartSurParam().GetPoint2D()).Norm();
    const double imageLength = (b - a).Norm();
    // Tested before oParamMap is written, so a crushed p-line leaves the caller's map untouched.
    if (imageLength <= epsilon) return nullptr;
    // Both parameters are arc lengths from the start, so a pure scale links them. A line from (0,
    // 0) to (3, 4) under a doubling map goes from length 5 to 10: the factor is 2, and limits 1 to
    // 4 become 2 to 8.
    oParamMap = KelMathTransformation1D(imageLength / length, 0);
    KelPLine* image = factory->CreatePLine(target, {a.x, a.y}, {b.x, b.y});
    image->SetLimits(KelCrvLimits(oParamMap * limits.GetLow(), oParamMap * limits.GetHigh()));
    return image;
  }
  Handle(Geom2d_Curve) curve = KelOcctPCurve2d(pcurve);
  KEL_NULLTRAP(!curve.IsNull());
  // Trims can be nested, and the cast below needs the bare basis curve. The range is not lost, as
  // it is taken from the p-curve's own limits.
  while (curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
    curve = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
  Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
  if (bspline.IsNull()) return nullptr;
  try {
    // A B-spline, rational or not, maps onto the B-spline of its mapped poles.
    Handle(Geom2d_BSplineCurve) image = Handle(Geom2d_BSplineCurve)::DownCast(bspline->Copy());
    // Kernel poles count from 1. Knots and weights are left alone, which is why the parameter map
    // is the identity.
    for (int i = 1; i <= image->NbPoles(); ++i)
      image->SetPole(i, KelToOcct2d<gp_Pnt2d>(map * KelFromOcct2d<KelMathPoint2D>(image->Pole(i))));
    oParamMap = KelMathTransformation1D();
    return KelOcctMakePCurve(factory, target, image, limits.GetLow(), limits.GetHigh());
  }
  KEL_OCCT_CATCH("the affine image of a NURBS p-curve")
}

KelPCurve* KelMakePCurveStretchOn(KelGeoFactory* factory, const KelPCurve* pcurve, KelSurface* target,
                                  const KelCrvLimits& limits) {
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(pcurve);
  KEL_NULLTRAP(target);
  // The new p-line measures its length from 0 again, so limits 2 to 5 give a p-line running from 0
  // to 3.
  if (dynamic_cast<const KelPLine*>(pcurve))
    return factory->CreatePLine(target, pcurve->EvalSurParam(limits.GetStartParam()),
                                pcurve->EvalSurParam(limits.GetEndParam()));
  Handle(Geom2d_Curve) curve = KelOcctPCurve2d(pcurve);
  KEL_NULLTRAP(!curve.IsNull());
  while (curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
    curve = Handle(Geom2d_TrimmedCurve)::DownCast(curve)->BasisCurve();
  try {
    return KelOcctMakePCurve(factory, target, Handle(Geom2d_Curve)::DownCast(curve->Copy()), limits.GetLow(),
                             limits.GetHigh());
  }
  KEL_OCCT_CATCH("a stretch of a p-curve on another surface")
}

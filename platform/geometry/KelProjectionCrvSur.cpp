/*
 * Builds a p-curve by sampling a space curve evenly, finding each sample's parameters on the
 * guide's surface and interpolating through them in 2D. The samples are taken in the curve's
 * order, since each search starts from the previous answer, and are then laid out in the guide's
 * order for the interpolation. The first and last samples are not searched for: they take the
 * guide's own ends.
 */
#include "KelProjectionCrvSur.h"

#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelProjectionCrvSur, KelGeoOperator)

namespace {

// The B-spline spans of a p-curve's 2D curve that its limits meet; 1 for any other curve.
int SpansOf(const KelCurve* curve) {
  // The type test must come before the static cast below, which checks nothing itself.
  if (!curve->IsATypeOf(KelPCurveTypeCode)) return 1;
  // Trims can be nested, so they are peeled off until the basis curve shows whether it is a
  // B-spline.
  Handle(Geom2d_Curve) c = KelOcctPCurve2d(static_cast<const KelPCurve*>(curve));
  while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(c)) c = trimmed->BasisCurve();
  auto spline = Handle(Geom2d_BSplineCurve)::DownCast(c);
  if (spline.IsNull()) return 1;
  // Knots strictly inside the limits each add a span, while one on a limit adds none: limits [0,
  // 4] with knots 0, 1, 2, 4 give 3 spans.
  const KelCrvLimits& limits = curve->GetLimits();
  int spans = 1;
  for (int i = 1; i <= spline->NbKnots(); ++i)
    if (spline->Knot(i) > limits.GetLow() && spline->Knot(i) < limits.GetHigh()) ++spans;
  return spans;
}

}  // namespace

KelProjectionCrvSur::KelProjectionCrvSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         KelCurve* curve, KelPCurve* guide, bool sameSense)
    : KelGeoOperator(factory, configuration), _curve(curve), _guide(guide), _sameSense(sameSense) {}

int KelProjectionCrvSur::RunOperator() {
  _result = nullptr;
  _distance = 0;
  const KelCrvLimits curveLimits = _curve->GetLimits(), guideLimits = _guide->GetLimits();
  // Written as a negated comparison so that a NaN length is refused along with a zero one.
  if (!(curveLimits.GetLength() > 0) || !(guideLimits.GetLength() > 0)) return 1;
  KelSurface* surface = _guide->GetSurface();
  Handle(Geom_Surface) s = KelOcctSurface(surface);
  if (s.IsNull()) return 1;
  // Eight samples a span of the curve or of the guide, whichever has more, 33 at least: the
  // interpolant follows the projections only where they are dense enough.
  const int spans = std::min(256, std::max(SpansOf(_curve), SpansOf(_guide)));
  // One span gives 33 samples, 10 spans give 81, and the cap of 256 spans gives 2049.
  const int samples = std::max(33, 8 * spans + 1);
  GeomAdaptor_Surface adaptor(s);
  Extrema_GenLocateExtPS nearest(adaptor);
  const auto guideEnd = [&](bool start) {
    // The curve's start meets the guide's start when the senses agree and the guide's end when
    // they differ; asking for the curve's end swaps the two.
    return _guide->EvalSurParam(start == _sameSense ? guideLimits.GetStartParam() : guideLimits.GetEndParam());
  };
  // Along the curve, from its start.
  std::vector<KelSurParam> uvs(static_cast<size_t>(samples));
  KelSurParam previous = guideEnd(true);
  for (int k = 0; k < samples; ++k) {
    const double fraction = static_cast<double>(k) / (samples - 1);
    const KelMathPoint point = _curve->EvalPoint(KelCrvParam(curveLimits.GetLow() + curveLimits.GetLength() * fraction));
    KelSurParam uv;
    // The ends are copied, not projected, so that the result joins its neighbours in a loop
    // exactly where the guide did.
    if (k == 0 || k == samples - 1) {
      uv = guideEnd(k == 0);
    } else {
      // This is a local search from the previous parameters. A global one could jump across a seam
      // between two samples and break the interpolant.
      nearest.Perform(KelToOcct3d<gp_Pnt>(point), previous.GetParamU(), previous.GetParamV());
      if (!nearest.IsDone()) return 1;
      double u = 0, v = 0;
      nearest.Point().Parameter(u, v);
      uv = KelSurParam(u, v);
    }
    // Measured for the copied ends too, so a guide whose ends lie off the curve shows up in the
    // distance.
    _distance = std::max(_distance, point.DistanceTo(surface->EvalPoint(uv)));
    uvs[static_cast<size_t>(k)] = uv;
    previous = uv;
  }
  // In the guide's increasing parameter.
  Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, samples);
  Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, samples);
  for (int k = 0; k < samples; ++k) {
    // With opposite senses the array is read backwards, which pairs the guide's low parameter with
    // the curve's last sample.
    const KelSurParam& uv = uvs[static_cast<size_t>(_sameSense ? k : samples - 1 - k)];
    points->SetValue(k + 1, gp_Pnt2d(uv.GetParamU(), uv.GetParamV()));
    // The last parameter is taken straight from the high limit so that rounding cannot miss it.
    // With limits [2, 4] and 33 samples, k = 16 gives 3.
    params->SetValue(k + 1, k == samples - 1 ? guideLimits.GetHigh()
                                             : guideLimits.GetLow() + guideLimits.GetLength() * k / (samples - 1));
  }
  // The false asks for a curve that is not periodic, even when its two ends meet.
  Geom2dAPI_Interpolate interpolate(points, params, false, Precision::PConfusion());
  interpolate.Perform();
  if (!interpolate.IsDone()) return 1;
  _result = KelOcctMakePCurve(GetFactory(), surface, interpolate.Curve(), guideLimits.GetLow(), guideLimits.GetHigh());
  return 0;
}

KelProjectionCrvSur* KelCreateProjection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         KelCurve* curve, KelPCurve* guide, bool sameSense) {
  if (!factory || !curve || !guide || !guide->GetSurface()) return nullptr;
  return KelGeoOpNew<KelProjectionCrvSur>(factory, configuration, curve, guide, sameSense);
}

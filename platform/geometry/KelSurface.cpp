/*
 * Gives surfaces their shared behaviour on top of the virtual Eval, GetMaxLimits and period
 * queries: checked limits, point and normal evaluation, closure tests and parameter comparison.
 * The geometric tests sample points and compare distances in space with the resolution, which
 * comes from the containing factory when there is one. Parameter tests use the parametric epsilon
 * of the default tolerance instead.
 */
#include "KelSurface.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelMathPoint2D.h"

KEL_IMPLEMENT_CLASS(KelSurface, KelGeometry)

KelSurface::~KelSurface() = default;

double KelSurface::GetResolution() const {
  // A surface with no container falls back to the default tolerance.
  return GetContainer() ? GetContainer()->GetResolution() : KelGetDefaultTolerance().GetResolution();
}

void KelSurface::SetLimits(const KelSurLimits& iLimits) {
  KelGeoCheckFinite(KelMathPoint2D(iLimits.GetLowU(), iLimits.GetLowV()), "surface low limits");
  KelGeoCheckFinite(KelMathPoint2D(iLimits.GetHighU(), iLimits.GetHighV()), "surface high limits");
  KelSurLimits max;
  GetMaxLimits(max);
  // The slack grows with the width of the maximal limits: a width of 99 allows 100 epsilons.
  const double epsU = KelGetDefaultTolerance().GetParametricEpsilon() * (1.0 + max.GetHighU() - max.GetLowU());
  const double epsV = KelGetDefaultTolerance().GetParametricEpsilon() * (1.0 + max.GetHighV() - max.GetLowV());
  auto fits = [](double low, double high, double maxLow, double maxHigh, bool periodic, double period,
                 double eps) {
    // Equal limits pass, so a box may be flat in one direction.
    if (low > high) return false;
    // A periodic direction limits only the width, not the position: with period 6.28 and maximal
    // limits [0, 6.28], the range [5, 8] is accepted.
    if (periodic) return high - low <= period + eps;
    return low >= maxLow - eps && high <= maxHigh + eps;
  };
  if (!fits(iLimits.GetLowU(), iLimits.GetHighU(), max.GetLowU(), max.GetHighU(), IsPeriodicU(), GetPeriodU(),
            epsU) ||
      !fits(iLimits.GetLowV(), iLimits.GetHighV(), max.GetLowV(), max.GetHighV(), IsPeriodicV(), GetPeriodV(),
            epsV)) {
    std::ostringstream text;
    text << "surface limits [" << iLimits.GetLowU() << ", " << iLimits.GetHighU() << "] x [" << iLimits.GetLowV()
         << ", " << iLimits.GetHighV() << "] outside the surface";
    KEL_GEOMETRIC_REQUEST_ERROR(text.str());
  }
  // Stored last, so that refused limits leave the old ones in place.
  _limits = iLimits;
}

KelMathPoint KelSurface::EvalPoint(const KelSurParam& p) const {
  KelMathPoint point;
  Eval(p, &point);
  return point;
}

void KelSurface::EvalFirstDerivatives(const KelSurParam& p, KelMathVector& oDu, KelMathVector& oDv) const {
  Eval(p, nullptr, &oDu, &oDv);
}

bool KelSurface::EvalNormal(const KelSurParam& p, KelMathVector& oNormal) const {
  KelMathVector du, dv;
  EvalFirstDerivatives(p, du, dv);
  oNormal = du ^ dv;
  // A normal that is short against the larger derivative is no direction: the tangents are
  // parallel, or one of them vanishes (a pole).
  double larger = std::max(du.Norm(), dv.Norm());
  // The cross product grows with both lengths, so it is held against a squared length and the test
  // does not depend on the surface's scale. Perpendicular tangents of length 2 give 4 against 4;
  // lengths 2 and 0 give 0 and are refused.
  double scale = larger * larger;
  if (!(scale > 0) || oNormal.Norm() <= KelGetDefaultTolerance().GetAngular() * scale) {
    oNormal = KelMathVector();
    return false;
  }
  oNormal.Normalize();
  return true;
}

namespace {

// True when the iso lines at the two ends of one direction of the limits coincide.
template <class MakeParam>
bool IsosCoincide(const KelSurface& surface, double low, double high, MakeParam makeParam, double tolerance) {
  // Nine points are compared pairwise at the same ratio along both lines, so two lines of the same
  // shape but run at different speeds do not coincide.
  const int samples = 8;
  for (int k = 0; k <= samples; ++k) {
    double s = static_cast<double>(k) / samples;
    if (surface.EvalPoint(makeParam(low, s)).DistanceTo(surface.EvalPoint(makeParam(high, s))) > tolerance)
      return false;
  }
  return true;
}

}  // namespace

bool KelSurface::IsClosedU() const {
  // The maximal limits are used, so trimming the surface does not change whether it is closed.
  KelSurLimits max;
  GetMaxLimits(max);
  return IsosCoincide(
      *this, max.GetLowU(), max.GetHighU(),
      [&](double u, double s) { return KelSurParam(u, max.GetLowV() + s * (max.GetHighV() - max.GetLowV())); },
      GetResolution());
}

bool KelSurface::IsClosedV() const {
  KelSurLimits max;
  GetMaxLimits(max);
  return IsosCoincide(
      *this, max.GetLowV(), max.GetHighV(),
      [&](double v, double s) { return KelSurParam(max.GetLowU() + s * (max.GetHighU() - max.GetLowU()), v); },
      GetResolution());
}

int KelSurface::CompareParams(const KelSurParam& p1, const KelSurParam& p2) const {
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon();
  auto same = [eps](double a, double b, bool periodic, double period) {
    double d = a - b;
    // Removes the nearest whole number of periods: with period 6.28, a = 6.38 and b = 0.1 differ
    // by 6.28, which leaves 0.
    if (periodic && period > 0) d -= period * std::round(d / period);
    // The epsilon scales with the parameters, since rounding errors grow with their size.
    return std::fabs(d) <= eps * (1.0 + std::fabs(a) + std::fabs(b));
  };
  bool equal = same(p1.GetParamU(), p2.GetParamU(), IsPeriodicU(), GetPeriodU()) &&
               same(p1.GetParamV(), p2.GetParamV(), IsPeriodicV(), GetPeriodV());
  if (equal) return 0;
  // Different parameters still compare equal along a pole. This costs up to 17 evaluations, so it
  // is tried only after the cheap test.
  return IsDegenerateBetween(p1, p2) ? 0 : 1;
}

bool KelSurface::IsDegenerateBetween(const KelSurParam& p1, const KelSurParam& p2) const {
  // Sampled densely enough that a segment crossing a pole (and leaving it) is not taken for
  // one that stays on it.
  const int samples = 16;
  // Samples are compared with the first point and not with their neighbours, so small steps cannot
  // add up to a long drift unnoticed.
  const KelMathPoint start = EvalPoint(p1);
  const double resolution = GetResolution();
  for (int k = 1; k <= samples; ++k) {
    KelSurParam p;
    const double s = static_cast<double>(k) / samples;
    // The same ratio in U and V walks the straight segment, and k = 16 lands on p2, so both ends
    // are covered.
    p.SetParam(s, s, p1, p2);
    if (EvalPoint(p).DistanceTo(start) > resolution) return false;
  }
  return true;
}

/*
 * Holds what is common to curves of every kind: checked limits, point evaluation, the closure test
 * and the store of measures made on first request. The geometry itself comes from the virtual
 * functions of the derived curve.
 */
#include "KelCurve.h"

#include <sstream>

#include "KelCacheSwitch.h"
#include "KelCurveMeasures.h"
#include "KelGeoFactory.h"
#include "KelGeometricError.h"

KEL_IMPLEMENT_CLASS(KelCurve, KelGeometry)

KelCurve::KelCurve() = default;
// Defined here, where Measures is a complete type, as the unique_ptr needs to delete it.
KelCurve::~KelCurve() = default;

KelCurve::Measures* KelCurve::GetMeasures() const {
  // Switching the caches off hides measures already kept but does not drop them.
  if (!KelCacheSwitch::IsOn() || !KeepsMeasures()) return nullptr;
  if (!_measures) _measures = std::make_unique<Measures>();
  return _measures.get();
}

void KelCurve::ForgetMeasures() { _measures.reset(); }

double KelCurve::GetResolution() const {
  return GetContainer() ? GetContainer()->GetResolution() : KelGetDefaultTolerance().GetResolution();
}

void KelCurve::SetLimits(const KelCrvLimits& iLimits) {
  KelGeoCheckFinite(iLimits.GetLow(), "curve low limit");
  KelGeoCheckFinite(iLimits.GetHigh(), "curve high limit");
  KelCrvLimits max;
  GetMaxLimits(max);
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon() * (1.0 + max.GetHigh() - max.GetLow());
  bool ok = iLimits.GetLow() <= iLimits.GetHigh();
  // A periodic curve is held only to its length, not its position: with a period of 6.28, limits
  // [5, 9] pass although they run beyond one turn from 0.
  if (ok && IsPeriodic())
    ok = iLimits.GetLength() <= GetPeriod() + eps;
  else if (ok)
    ok = max.IsContaining(iLimits, eps);
  if (!ok) {
    std::ostringstream text;
    text << "curve limits [" << iLimits.GetLow() << ", " << iLimits.GetHigh() << "] outside [" << max.GetLow()
         << ", " << max.GetHigh() << "]";
    KEL_GEOMETRIC_REQUEST_ERROR(text.str());
  }
  _limits = iLimits;
}

KelMathPoint KelCurve::EvalPoint(const KelCrvParam& t) const {
  KelMathPoint p;
  Eval(t, &p);
  return p;
}

bool KelCurve::IsClosed() const {
  KelMathPoint start, end;
  GetStartPoint(start);
  GetEndPoint(end);
  return start.DistanceTo(end) <= GetResolution();
}

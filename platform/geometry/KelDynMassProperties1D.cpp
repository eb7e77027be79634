/*
 * Computes a curve's length by integrating the norm of its first derivative, and shares it through
 * the measures the curve keeps. A run first looks there for a length over the same limits, and
 * stores what it had to integrate.
 */
#include "KelDynMassProperties1D.h"

#include "KelCurve.h"
#include "KelCurveMeasures.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"

KEL_IMPLEMENT_CLASS(KelDynMassProperties1D, KelGeoOperator)

KelDynMassProperties1D::KelDynMassProperties1D(KelSoftwareConfiguration* configuration, KelCurve* curve,
                                               const KelCrvLimits& limits)
    : KelGeoOperator(curve->GetContainer(), configuration), _curve(curve), _limits(limits) {}

int KelDynMassProperties1D::RunOperator() {
  KelCurve::Measures* kept = _curve->GetMeasures();
  // The kept length serves only for the same limits; any others lead to a new integration, which
  // replaces it below.
  if (kept && kept->hasLength && KelCurve::Measures::Same(kept->lengthLimits, _limits.GetLow(), _limits.GetHigh())) {
    _length = kept->length;
    _done = true;
    return 0;
  }
  _length = KelOpIntegrate(
      [this](double t) {
        KelMathVector d1;
        _curve->Eval(KelCrvParam(t), nullptr, &d1);
        return d1.Norm();
      },
      _limits.GetLow(), _limits.GetHigh());
  if (kept) {
    kept->hasLength = true;
    kept->lengthLimits = _limits;
    kept->length = _length;
  }
  _done = true;
  return 0;
}

double KelDynMassProperties1D::GetLength() {
  // Both ways through RunOperator set _done, so later calls return the stored length.
  if (!_done) Run();
  return _length;
}

KelDynMassProperties1D* KelDynCreateMassProperties1D(KelSoftwareConfiguration* configuration, KelCurve* curve,
                                                     const KelCrvLimits* limits) {
  // Tested here because the constructor already reads the curve's container.
  if (!curve) return nullptr;
  return KelGeoOpNew<KelDynMassProperties1D>(configuration, curve, limits ? *limits : curve->GetLimits());
}

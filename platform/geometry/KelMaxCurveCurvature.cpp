/*
 * Finds the highest curvature in two stages: evenly spaced samples pick the best region, then a
 * golden-section search narrows it. RunOperator leaves the value and its parameter in the fields
 * that the getters read, so they mean something only after a run.
 */
#include "KelMaxCurveCurvature.h"

#include <cmath>

#include "KelCurve.h"
#include "KelGeoOpFaultInjection.h"

KEL_IMPLEMENT_CLASS(KelMaxCurveCurvature, KelGeoOperator)

KelMaxCurveCurvature::KelMaxCurveCurvature(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                           KelCurve* curve, const KelCrvLimits& limits)
    : KelGeoOperator(factory, configuration), _curve(curve), _limits(limits) {}

double KelMaxCurveCurvature::CurvatureAt(double t) const {
  KelMathVector d1, d2;
  _curve->Eval(KelCrvParam(t), nullptr, &d1, &d2);
  const double speed = d1.Norm();
  if (speed <= 0) return 0;  // no tangent: no curvature to speak of
  // Dividing by the cubed speed makes the result independent of the parametrization: a circle of
  // radius 2 run by angle gives 4 / 8 = 0.5.
  return (d1 ^ d2).Norm() / (speed * speed * speed);
}

int KelMaxCurveCurvature::RunOperator() {
  const double low = _limits.GetLow(), high = _limits.GetHigh();
  const int samples = 128;
  int best = 0;
  _max = CurvatureAt(low);
  for (int k = 1; k <= samples; ++k) {
    double c = CurvatureAt(low + (high - low) * k / samples);
    // The relative margin stops rounding noise on a constant curvature from moving the best sample
    // off the low end.
    if (c > _max * (1 + 1.0e-12) + 1.0e-300) {
      _max = c;
      best = k;
    }
  }
  // Golden-section refinement in the sample steps around the best sample; a refined point
  // replaces it only when it is really higher.
  double a = low + (high - low) * std::max(best - 1, 0) / samples;
  double b = low + (high - low) * std::min(best + 1, samples) / samples;
  double tBest = low + (high - low) * best / samples;
  const double g = 0.5 * (std::sqrt(5.0) - 1);
  double x1 = b - g * (b - a), x2 = a + g * (b - a);
  double f1 = CurvatureAt(x1), f2 = CurvatureAt(x2);
  for (int i = 0; i < 80 && b - a > 1.0e-14 * std::max(1.0, std::fabs(b)); ++i) {
    // The golden ratio lets one inner point be reused: on [0, 1] they lie near 0.382 and 0.618,
    // and dropping the part above 0.618 makes the old x1 the new x2.
    if (f1 > f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - g * (b - a);
      f1 = CurvatureAt(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + g * (b - a);
      f2 = CurvatureAt(x2);
    }
  }
  const double tRefined = 0.5 * (a + b), cRefined = CurvatureAt(tRefined);
  // For a maximum at a limit the midpoint stays just inside, so the sample's exact end parameter
  // is kept.
  if (cRefined > _max * (1 + 1.0e-9)) {
    _max = cRefined;
    tBest = tRefined;
  }
  _param.SetParam(tBest);
  return 0;
}

KelMaxCurveCurvature* KelCreateMaxCurveCurvature(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                 KelCurve* curve, const KelCrvLimits& limits, int) {
  if (!curve) return nullptr;
  return KelGeoOpNew<KelMaxCurveCurvature>(factory, configuration, curve, limits);
}

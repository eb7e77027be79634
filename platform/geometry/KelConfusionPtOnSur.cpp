/*
 * Evaluates two parameters on one surface and compares the distance between their points with the
 * tolerance, keeping both the distance and the verdict.
 */
#include "KelConfusionPtOnSur.h"

#include "KelGeoOpFaultInjection.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelConfusionPtOnSur, KelGeoOperator)

KelConfusionPtOnSur::KelConfusionPtOnSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         const KelSurParam& param1, const KelSurParam& param2, KelSurface* surface,
                                         double tolerance)
    : KelGeoOperator(factory, configuration),
      _param1(param1),
      _param2(param2),
      _surface(surface),
      _tolerance(tolerance) {}

int KelConfusionPtOnSur::RunOperator() {
  // Measured in space, not in the parameter plane: on a sphere of radius 10, longitudes 0 and 3
  // are about 19.95 apart at the equator but 0 apart at the pole.
  _distance = _surface->EvalPoint(_param1).DistanceTo(_surface->EvalPoint(_param2));
  // The bound is inclusive, so coinciding points are confused even with a tolerance of 0.
  _confused = _distance <= _tolerance;
  return 0;
}

KelConfusionPtOnSur* KelCreateConfusion(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                        const KelSurParam& param1, const KelSurParam& param2, KelSurface* surface,
                                        double tolerance, int) {
  if (!surface) return nullptr;
  return KelGeoOpNew<KelConfusionPtOnSur>(factory, configuration, param1, param2, surface, tolerance);
}

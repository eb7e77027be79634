/*
 * Classifies a loop of p-curves as counterclockwise, clockwise or flat from the sign of its signed
 * area, which the loop geometry built in the constructor supplies.
 */
#include "KelOrientationLoop.h"

#include <cmath>

#include "KelGeoOpFaultInjection.h"

KEL_IMPLEMENT_CLASS(KelOrientationLoop, KelGeoOperator)

KelOrientationLoop::KelOrientationLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, int count,
                                       KelPCurve* const* pcurves, const KelCrvParam* starts, const KelCrvParam* ends)
    : KelGeoOperator(factory, configuration), _loop(count, pcurves, starts, ends) {}

int KelOrientationLoop::RunOperator() {
  _orientation = 0;
  if (_loop.GetPieces().empty()) return 1;
  _area = _loop.SignedArea();
  // The threshold grows with the loop's size, so scaling a loop does not change its answer: a
  // square size of 100 makes areas up to 1e-8 count as nil. That is a success with orientation 0.
  if (std::fabs(_area) <= 1.0e-10 * _loop.SquareSize()) return 0;
  _orientation = _area > 0 ? 1 : -1;
  return 0;
}

KelOrientationLoop* KelCreateOrientationLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                             int count, KelPCurve* const* pcurves, const KelCrvParam* starts,
                                             const KelCrvParam* ends) {
  return KelGeoOpNew<KelOrientationLoop>(factory, configuration, count, pcurves, starts, ends);
}

/*
 * Finds the confusion zones of two limited curves and hands them out one at a time. A run stores
 * the whole list and rewinds a cursor; NextConfusion then moves the cursor by one zone per call
 * until the list is spent.
 */
#include "KelTryConfusionCrvCrv.h"

#include <algorithm>
#include <atomic>

#include "KelCurve.h"
#include "KelGeoOpFaultInjection.h"

KEL_IMPLEMENT_CLASS(KelTryConfusionCrvCrv, KelGeoOperator)

namespace {
// Shared by the operators of the process, hence atomic.
std::atomic<double> lastRunTolerance{0};
}  // namespace

double KelTryConfusionCrvCrv::GetLastRunTolerance() { return lastRunTolerance.load(); }

KelTryConfusionCrvCrv::KelTryConfusionCrvCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                             KelCurve* curve1, const KelCrvLimits& limits1, KelCurve* curve2,
                                             const KelCrvLimits& limits2, double tolerance)
    : KelGeoOperator(factory, configuration),
      _curve1(curve1),
      _curve2(curve2),
      _limits1(limits1),
      _limits2(limits2),
      _tolerance(tolerance) {}

int KelTryConfusionCrvCrv::RunOperator() {
  lastRunTolerance.store(_tolerance);
  _zones = KelConfusionZoneFinder::Find(_curve1, _limits1, _curve2, _limits2, _tolerance,
                                        KelConfusionZoneFinder::DistanceInSpace(_curve1, _curve2, _limits2), _tolerance);
  // The new list replaces the old one, so the cursor must go back to its start.
  _next = 0;
  return 0;
}

int KelTryConfusionCrvCrv::NextConfusion(KelCrvLimits& oLimits1, KelCrvLimits& oLimits2) {
  // This also covers a call before any run, when the list is empty.
  if (_next >= _zones.size()) return 0;
  const KelConfusionZone& zone = _zones[_next++];
  oLimits1.SetLimits(zone.start1, zone.end1);
  // The second curve may run against the first: start2 = 5 and end2 = 3 give the limits 3 to 5.
  oLimits2.SetLimits(std::min(zone.start2, zone.end2), std::max(zone.start2, zone.end2));
  return 1;
}

KelTryConfusionCrvCrv* KelCreateTryConfusionCrvCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                   KelCurve* curve1, const KelCrvLimits& limits1, KelCurve* curve2,
                                                   const KelCrvLimits& limits2, double tolerance) {
  if (!curve1 || !curve2) return nullptr;
  return KelGeoOpNew<KelTryConfusionCrvCrv>(factory, configuration, curve1, limits1, curve2, limits2, tolerance);
}

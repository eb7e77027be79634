/*
 * Checks that a tolerance rests on a usable resolution and supplies one shared default, built on
 * first use.
 */
#include "KelTolerance.h"

#include <cmath>

#include "KelNullTrap.h"

KelTolerance::KelTolerance(double resolution) : _resolution(resolution) {}

// Zero, negative, infinite and NaN resolutions are all errors.
bool KelTolerance::HasError() const { return !(std::isfinite(_resolution) && _resolution > 0); }

const KelTolerance& KelGetDefaultTolerance() {
  static const KelTolerance tolerance(0.001);
  return tolerance;
}

void KelToleranceError(const KelTolerance& tolerance) {
  if (tolerance.HasError()) KelFatalErrorSimple("inconsistent tolerance object", __FILE__, __LINE__);
}

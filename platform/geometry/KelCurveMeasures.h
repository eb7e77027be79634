#pragma once
#include <memory>

#include "KelCrvLimits.h"
#include "KelCurve.h"
#include "KelGeoOpKernel.h"

// What the geometric operators keep of one curve (KelCurve::GetMeasures says what
// invalidates it). Each value holds the limits it was worked out for, compared exactly: other
// limits are a miss, and the value is worked out again and kept in place of the old.
struct KelCurve::Measures {
  static bool Same(const KelCrvLimits& a, double low, double high) { return a.GetLow() == low && a.GetHigh() == high; }

  std::unique_ptr<KelOpPointCurveDistance> distance;  // set up over distanceLimits
  KelCrvLimits distanceLimits;
  bool hasLength = false;
  KelCrvLimits lengthLimits;
  double length = 0;
  bool hasArea = false;  // of a p-curve: the integral of x dy - y dx from areaFrom to areaTo
  double areaFrom = 0, areaTo = 0, area = 0;
};

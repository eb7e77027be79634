#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "KelCrvLimits.h"
#include "KelCurve.h"
#include "KelGeoOpKernel.h"

// What the geometric operators keep of one curve (KelCurve::GetMeasures says what
// invalidates it). Each value holds the limits it was worked out for, compared exactly: other
// limits are a miss, and the value is worked out again and kept in place of the old.
struct KelCurve::Measures {
  static bool Same(const KelCrvLimits& a, double low, double high) { return a.GetLow() == low && a.GetHigh() == high; }

  // The distance set up over each of the last limits asked, the last asked first.
  static constexpr size_t keptDistances = 4;
  std::vector<std::pair<KelCrvLimits, std::shared_ptr<KelOpPointCurveDistance>>> distances;
  bool hasLength = false;
  KelCrvLimits lengthLimits;
  double length = 0;
  bool hasBox = false;  // of a p-curve: its box of the parameter plane over boxLimits
  KelCrvLimits boxLimits;
  double boxULow = 0, boxUHigh = 0, boxVLow = 0, boxVHigh = 0;
  bool hasArea = false;  // of a p-curve: the integral of x dy - y dx from areaFrom to areaTo
  double areaFrom = 0, areaTo = 0, area = 0;
};

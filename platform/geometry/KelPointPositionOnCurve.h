#pragma once
// Where a point lies on a curve, as the intersection and confusion operators answer it.
enum KelPointPositionOnCurve : int {
  KelPointAtStart = 1,
  KelPointAtEnd = 2,
  KelPointInside = 3,  // strictly between the limits
  KelPointOutside = 4,
  KelPointPositionUnset = 5,
};

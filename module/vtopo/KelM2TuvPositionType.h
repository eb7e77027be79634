#pragma once
#include <cstdint>

// How a p-curve's parameter box lies against its patch, as the bounding-box side test finds
// it (texts of AddStrPositionType).
enum KelM2TuvPositionType : int32_t {
  KelM2TuvPositionUndefined = 0,    // an argument is missing: nothing was tested
  KelM2TuvPositionStandard = 1,     // in the patch box
  KelM2TuvPositionOnBorder = 2,     // in exactly one side band
  KelM2TuvPositionInCorner = 3,     // in exactly two side bands
  KelM2TuvPositionOverflowIn = 4,   // in no band, meeting the inner box
  KelM2TuvPositionOverflowOut = 5,  // in no band, outside the inner box: the ends decide
  KelM2TuvPositionOutside = 6,      // away from the patch box by more than the outer band
  KelM2TuvPositionError = 7         // in three or four side bands
};

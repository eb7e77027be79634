/*
 * Holds a surface's parameter box as two corners and answers containment and overlap queries on
 * it. Nothing here enforces that low stays below high, so callers must keep that order for the
 * queries to mean anything.
 */
#pragma once
#include <algorithm>

#include "KelSurParam.h"

// The limits of a surface: the box [lowU, highU] x [lowV, highV] of its parameters in use.
class KelSurLimits {
 public:
  // Both corners start at (0, 0), so a default box is a single point and not an empty one.
  KelSurLimits() = default;
  KelSurLimits(const KelSurParam& low, const KelSurParam& high) : _low(low), _high(high) {}
  KelSurLimits(double lowU, double highU, double lowV, double highV)
      : _low(lowU, lowV), _high(highU, highV) {}

  const KelSurParam& GetLow() const { return _low; }
  const KelSurParam& GetHigh() const { return _high; }
  void GetExtremities(KelSurParam& oLow, KelSurParam& oHigh) const { oLow = _low; oHigh = _high; }
  void SetLimits(const KelSurParam& low, const KelSurParam& high) { _low = low; _high = high; }
  double GetLowU() const { return _low.GetParamU(); }
  double GetHighU() const { return _high.GetParamU(); }
  double GetLowV() const { return _low.GetParamV(); }
  double GetHighV() const { return _high.GetParamV(); }

  // The bounds belong to the box, and a positive tolerance widens it on all four sides.
  bool IsContaining(const KelSurParam& p, double tolerance = 0) const {
    return p.GetParamU() >= GetLowU() - tolerance && p.GetParamU() <= GetHighU() + tolerance &&
           p.GetParamV() >= GetLowV() - tolerance && p.GetParamV() <= GetHighV() + tolerance;
  }
  // True when the two boxes share a point, within the tolerance.
  bool IsIntersecting(const KelSurLimits& other, double tolerance = 0) const {
    // Two intervals meet when each starts no later than the other ends: [0, 1] and [1, 2] touch
    // and count, and both U and V must pass.
    return GetLowU() <= other.GetHighU() + tolerance && other.GetLowU() <= GetHighU() + tolerance &&
           GetLowV() <= other.GetHighV() + tolerance && other.GetLowV() <= GetHighV() + tolerance;
  }
  // The box only ever grows. Starting from a default box, the origin stays in the result.
  void AddInside(const KelSurParam& p) {
    _low.SetParam(std::min(GetLowU(), p.GetParamU()), std::min(GetLowV(), p.GetParamV()));
    _high.SetParam(std::max(GetHighU(), p.GetParamU()), std::max(GetHighV(), p.GetParamV()));
  }

 private:
  KelSurParam _low, _high;
};

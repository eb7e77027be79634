#pragma once
#include <algorithm>

#include "KelCrvParam.h"

// The limits of a curve: the interval [low, high] of its parameter in use.
class KelCrvLimits {
 public:
  KelCrvLimits() = default;
  KelCrvLimits(double low, double high) : _low(low), _high(high) {}
  KelCrvLimits(const KelCrvParam& low, const KelCrvParam& high) : _low(low), _high(high) {}

  const KelCrvParam& GetStartParam() const { return _low; }
  const KelCrvParam& GetEndParam() const { return _high; }
  void GetExtremities(KelCrvParam& oLow, KelCrvParam& oHigh) const { oLow = _low; oHigh = _high; }
  double GetLow() const { return _low.GetParam(); }
  double GetHigh() const { return _high.GetParam(); }
  double GetLength() const { return GetHigh() - GetLow(); }
  void SetLimits(double low, double high) { _low.SetParam(low); _high.SetParam(high); }
  void SetLimits(const KelCrvParam& low, const KelCrvParam& high) { _low = low; _high = high; }

  // True when the parameter lies within the limits, widened by tolerance on both sides.
  bool IsContaining(const KelCrvParam& param, double tolerance = 0) const {
    double t = param.GetParam();
    return t >= GetLow() - tolerance && t <= GetHigh() + tolerance;
  }
  bool IsContaining(const KelCrvLimits& other, double tolerance = 0) const {
    return IsContaining(other._low, tolerance) && IsContaining(other._high, tolerance);
  }
  // Widens the limits so that they contain the parameter.
  void AddInside(const KelCrvParam& param) {
    double t = param.GetParam();
    _low.SetParam(std::min(GetLow(), t));
    _high.SetParam(std::max(GetHigh(), t));
  }

 private:
  KelCrvParam _low, _high;
};

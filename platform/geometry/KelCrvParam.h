#pragma once
#include <cmath>

// A parameter on a curve: the value of the curve's own parametrisation.
class KelCrvParam {
 public:
  KelCrvParam() = default;
  explicit KelCrvParam(double value) : _value(value) {}
  double GetParam() const { return _value; }
  void SetParam(double value) { _value = value; }
  // The parameter at `ratio` of the way from low to high (0 gives low, 1 high).
  void SetParam(double ratio, const KelCrvParam& low, const KelCrvParam& high) {
    _value = low._value + ratio * (high._value - low._value);
  }
  bool IsEqual(const KelCrvParam& other, double tolerance) const {
    return std::fabs(_value - other._value) <= tolerance;
  }

 private:
  double _value = 0;
};

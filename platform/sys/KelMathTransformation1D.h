#pragma once
// An affine map of a parameter: t -> a t + b. The default is the identity.
class KelMathTransformation1D {
 public:
  KelMathTransformation1D() = default;
  KelMathTransformation1D(double a, double b) : _a(a), _b(b) {}
  double operator*(double t) const { return _a * t + _b; }
  // The inverse map; a must not be 0 (the caller checks it against its tolerance).
  KelMathTransformation1D Inverse() const { return {1.0 / _a, -_b / _a}; }
  double GetA() const { return _a; }
  double GetB() const { return _b; }

 private:
  double _a = 1.0, _b = 0.0;
};

#pragma once
#include <cmath>

// A 2D vector of the parameter plane.
class KelMathVector2D {
 public:
  double x = 0, y = 0;
  KelMathVector2D() = default;
  KelMathVector2D(double ix, double iy) : x(ix), y(iy) {}
  KelMathVector2D operator+(const KelMathVector2D& v) const { return {x + v.x, y + v.y}; }
  KelMathVector2D operator-(const KelMathVector2D& v) const { return {x - v.x, y - v.y}; }
  KelMathVector2D operator*(double s) const { return {x * s, y * s}; }
  double operator*(const KelMathVector2D& v) const { return x * v.x + y * v.y; }  // dot
  double operator^(const KelMathVector2D& v) const { return x * v.y - y * v.x; }  // cross
  double SquareNorm() const { return x * x + y * y; }
  double Norm() const { return std::sqrt(SquareNorm()); }
  double Normalize() {
    double n = Norm();
    if (n > 0) { x /= n; y /= n; }
    return n;
  }
};

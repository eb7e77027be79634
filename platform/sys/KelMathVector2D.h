#pragma once
#include <cmath>

#include "KelTolerance.h"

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
  // Same or opposite sense within the angular tolerance; a zero vector is parallel to nothing.
  bool IsParallel(const KelMathVector2D& other, const KelTolerance& tolerance = KelGetDefaultTolerance()) const {
    const double n1 = Norm(), n2 = other.Norm();
    if (!(n1 > 0) || !(n2 > 0)) return false;
    return std::fabs((*this ^ other) / (n1 * n2)) <= std::sin(tolerance.GetAngular());
  }
  // The signed angle, in radians in [-pi, pi], that turns this vector onto the other one
  // (positive counter-clockwise): atan2(cross, dot). 0 when either vector is zero, since a
  // zero vector has no direction to turn from or to.
  double GetAngleTo(const KelMathVector2D& other) const {
    if (SquareNorm() == 0 || other.SquareNorm() == 0) return 0;
    return std::atan2(*this ^ other, *this * other);
  }
  double Normalize() {
    double n = Norm();
    if (n > 0) { x /= n; y /= n; }
    return n;
  }
};

/*
 * Provides vector arithmetic in which * is a scaling or a dot product, depending on its operand,
 * and ^ is the cross product. In C++ ^ binds more loosely than *, + and comparisons, so a cross
 * product inside a larger expression needs parentheses.
 */
#pragma once
#include <cmath>

// A 3D vector.
class KelMathVector {
 public:
  double x = 0, y = 0, z = 0;
  KelMathVector() = default;
  KelMathVector(double ix, double iy, double iz) : x(ix), y(iy), z(iz) {}
  KelMathVector operator+(const KelMathVector& v) const { return {x + v.x, y + v.y, z + v.z}; }
  KelMathVector operator-(const KelMathVector& v) const { return {x - v.x, y - v.y, z - v.z}; }
  KelMathVector operator-() const { return {-x, -y, -z}; }
  KelMathVector operator*(double s) const { return {x * s, y * s, z * s}; }
  double operator*(const KelMathVector& v) const { return x * v.x + y * v.y + z * v.z; }  // dot
  KelMathVector operator^(const KelMathVector& v) const {                                 // cross
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  double SquareNorm() const { return x * x + y * y + z * z; }
  double Norm() const { return std::sqrt(SquareNorm()); }
  // Answers the norm it had; a null vector stays null.
  double Normalize() {
    double n = Norm();
    // The guard avoids dividing by zero; (3, 0, 4) becomes (0.6, 0, 0.8) and answers 5.
    if (n > 0) { x /= n; y /= n; z /= n; }
    return n;
  }
};

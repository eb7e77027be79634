/*
 * Separates positions from displacements: subtracting two points gives a vector, and adding or
 * subtracting a vector gives a point. Distances are the norm of that difference.
 */
#pragma once
#include "KelMathVector.h"

// A 3D point.
class KelMathPoint {
 public:
  double x = 0, y = 0, z = 0;
  KelMathPoint() = default;
  KelMathPoint(double ix, double iy, double iz) : x(ix), y(iy), z(iz) {}
  KelMathVector operator-(const KelMathPoint& p) const { return {x - p.x, y - p.y, z - p.z}; }
  KelMathPoint operator+(const KelMathVector& v) const { return {x + v.x, y + v.y, z + v.z}; }
  KelMathPoint operator-(const KelMathVector& v) const { return {x - v.x, y - v.y, z - v.z}; }
  // Avoids the square root, so a limit compared with it must be squared too.
  double SquareDistanceTo(const KelMathPoint& p) const { return (*this - p).SquareNorm(); }
  double DistanceTo(const KelMathPoint& p) const { return (*this - p).Norm(); }
  void SetCoord(double ix, double iy, double iz) { x = ix; y = iy; z = iz; }
};

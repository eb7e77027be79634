/*
 * Applies the point and vector rules in the parameter plane: the difference of two points is a
 * vector, whose norm gives the distance, and a point plus a vector is a point.
 */
#pragma once
#include "KelMathVector2D.h"

// A 2D point of the parameter plane.
class KelMathPoint2D {
 public:
  double x = 0, y = 0;
  KelMathPoint2D() = default;
  KelMathPoint2D(double ix, double iy) : x(ix), y(iy) {}
  KelMathVector2D operator-(const KelMathPoint2D& p) const { return {x - p.x, y - p.y}; }
  KelMathPoint2D operator+(const KelMathVector2D& v) const { return {x + v.x, y + v.y}; }
  double SquareDistanceTo(const KelMathPoint2D& p) const { return (*this - p).SquareNorm(); }
  double DistanceTo(const KelMathPoint2D& p) const { return (*this - p).Norm(); }
};

/*
 * Applies and composes affine maps. Vectors go through the matrix alone, while points also receive
 * the translation; composition reuses the vector product to carry the inner translation through
 * the outer matrix.
 */
#include "KelMathTransformation.h"

#include <cmath>

KelMathTransformation::KelMathTransformation() {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) _m[i][j] = i == j ? 1.0 : 0.0;
}

KelMathTransformation::KelMathTransformation(const double matrix[3][3], const KelMathVector& t) : _t(t) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) _m[i][j] = matrix[i][j];
}

KelMathTransformation KelMathTransformation::Translation(const KelMathVector& t) {
  KelMathTransformation r;
  r._t = t;
  return r;
}

KelMathVector KelMathTransformation::operator*(const KelMathVector& v) const {
  return {_m[0][0] * v.x + _m[0][1] * v.y + _m[0][2] * v.z, _m[1][0] * v.x + _m[1][1] * v.y + _m[1][2] * v.z,
          _m[2][0] * v.x + _m[2][1] * v.y + _m[2][2] * v.z};
}

KelMathPoint KelMathTransformation::operator*(const KelMathPoint& p) const {
  KelMathVector v = *this * KelMathVector(p.x, p.y, p.z);
  return {v.x + _t.x, v.y + _t.y, v.z + _t.z};
}

KelMathTransformation KelMathTransformation::operator*(const KelMathTransformation& o) const {
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = _m[i][0] * o._m[0][j] + _m[i][1] * o._m[1][j] + _m[i][2] * o._m[2][j];
  // Expanding M1 (M2 p + t2) + t1 gives the translation M1 t2 + t1. A scale by 2 with shift 1,
  // applied after a shift of 3, shifts by 2 * 3 + 1 = 7.
  return KelMathTransformation(m, (*this * o._t) + _t);
}

bool KelMathTransformation::IsIdentity(double tolerance) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(_m[i][j] - (i == j ? 1.0 : 0.0)) > tolerance) return false;
  // One tolerance serves both the unitless coefficients and the length of the translation.
  return _t.Norm() <= tolerance;
}

#pragma once
#include "KelMathPoint.h"

// An affine map of space: a 3x3 matrix and a translation (p -> M p + t). The default is
// the identity.
class KelMathTransformation {
 public:
  KelMathTransformation();
  KelMathTransformation(const double matrix[3][3], const KelMathVector& translation);
  static KelMathTransformation Translation(const KelMathVector& t);
  KelMathPoint operator*(const KelMathPoint& p) const;
  KelMathVector operator*(const KelMathVector& v) const;  // the linear part only
  KelMathTransformation operator*(const KelMathTransformation& other) const;  // this after other
  bool IsIdentity(double tolerance) const;
  double GetCoef(int row, int col) const { return _m[row][col]; }
  const KelMathVector& GetTranslation() const { return _t; }

 private:
  double _m[3][3];
  KelMathVector _t;
};

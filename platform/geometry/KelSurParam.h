#pragma once
#include <cmath>

#include "KelMathPoint2D.h"
#include "KelMathVector2D.h"
#include "KelTolerance.h"

// A parameter on a surface: the (U, V) values of the surface's own parametrisation.
class KelSurParam {
 public:
  KelSurParam() = default;
  KelSurParam(double u, double v) : _u(u), _v(v) {}
  double GetParamU() const { return _u; }
  double GetParamV() const { return _v; }
  void GetParams(double& oU, double& oV) const { oU = _u; oV = _v; }
  void SetParam(double u, double v) { _u = u; _v = v; }
  void SetParamU(double u) { _u = u; }
  void SetParamV(double v) { _v = v; }
  // The parameter at the ratios (ratioU, ratioV) of the way from low to high.
  void SetParam(double ratioU, double ratioV, const KelSurParam& low, const KelSurParam& high) {
    _u = low._u + ratioU * (high._u - low._u);
    _v = low._v + ratioV * (high._v - low._v);
  }
  // The squared distance in the parameter plane.
  double SquareDistanceTo(const KelSurParam& other) const {
    double du = _u - other._u, dv = _v - other._v;
    return du * du + dv * dv;
  }
  KelMathPoint2D GetPoint2D() const { return {_u, _v}; }

  // The vector from other to this parameter.
  KelMathVector2D operator-(const KelSurParam& other) const { return {_u - other._u, _v - other._v}; }
  KelSurParam operator+(const KelMathVector2D& move) const { return {_u + move.x, _v + move.y}; }
  // Equal within the parametric epsilon of the tolerance object, coordinate by coordinate.
  bool IsEqual(const KelSurParam& other, const KelTolerance& tolerance = KelGetDefaultTolerance()) const {
    const double eps = tolerance.GetParametricEpsilon();
    return std::fabs(_u - other._u) <= eps && std::fabs(_v - other._v) <= eps;
  }
  bool operator==(const KelSurParam& other) const { return IsEqual(other); }
  bool operator!=(const KelSurParam& other) const { return !IsEqual(other); }

 private:
  double _u = 0, _v = 0;
};

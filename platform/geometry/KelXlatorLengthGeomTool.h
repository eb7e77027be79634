#pragma once
class KelCrvLimits;
class KelCurve;

// The translator toolkit's measure of curves.
class KelXlatorLengthGeomTool {
 public:
  // The exact length of the curve over the limits (its current limits when null), through
  // the 1D mass-properties operator. A missing curve goes to the null trap; an operator
  // that cannot be made is a host error.
  static double GetCurveLength(const KelCurve* curve, const KelCrvLimits* limits = nullptr);
};

#pragma once
// The host's tolerance object, made from a resolution (the smallest length the modeler
// tells apart). Its other values derive from it:
//   small length      10 x resolution
//   null vector       resolution, as a square-norm threshold: resolution^2 (Epsg2)
//   parametric eps    1e-10 (Epsg: the threshold of a normalised quantity)
//   zero              1e-12
//   angular           1e-8 radians
class KelTolerance {
 public:
  explicit KelTolerance(double resolution = 0.001);
  double GetResolution() const { return _resolution; }
  double GetSmallLength() const { return 10.0 * _resolution; }
  double GetSquareNormThreshold() const { return _resolution * _resolution; }
  double GetEpsg() const { return 1.0e-10; }
  double GetParametricEpsilon() const { return 1.0e-10; }
  double GetZero() const { return 1.0e-12; }
  double GetAngular() const { return 1.0e-8; }
  // True when the resolution is not a positive finite length; the host then reports it
  // with KelToleranceError before any value is read.
  bool HasError() const;

 private:
  double _resolution;
};

// The tolerance of a host without a factory (resolution 0.001).
const KelTolerance& KelGetDefaultTolerance();
// Reports an inconsistent tolerance object: throws a host error naming it.
void KelToleranceError(const KelTolerance& tolerance);

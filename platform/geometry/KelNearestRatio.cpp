/*
 * Finds the nearest point by measuring 65 evenly spaced ratios, then narrowing the interval around
 * the best one.
 */
#include "KelNearestRatio.h"

#include <algorithm>

double KelNearestRatio(const std::function<KelMathPoint(double)>& curve, const KelMathPoint& p, double& distance) {
  auto at = [&](double ratio) { return p.DistanceTo(curve(ratio)); };
  const int n = 64;
  int best = 0;
  double nearest = at(0.0);
  for (int i = 1; i <= n; ++i) {
    const double d = at(double(i) / n);
    if (d < nearest) best = i, nearest = d;
  }
  double lo = double(std::max(best - 1, 0)) / n, hi = double(std::min(best + 1, n)) / n;
  const double golden = 0.6180339887498949;
  for (int k = 0; k < 60; ++k) {
    const double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
    if (at(a) < at(b)) hi = b; else lo = a;
  }
  double ratio = (lo + hi) / 2;
  distance = at(ratio);
  // Golden section may settle on another dip when the interval holds several, so the best sample
  // wins if it is nearer.
  if (nearest < distance) ratio = double(best) / n, distance = nearest;
  return ratio;
}

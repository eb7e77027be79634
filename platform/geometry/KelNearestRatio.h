#pragma once
#include <functional>

#include "KelMathPoint.h"

// The ratio in [0, 1] of the point of a curve nearest to p, the curve given by its points at
// ratios from its start to its end, and the distance there: the nearest of dense samples,
// refined by golden section between its neighbours. For where no foot is known: it needs no
// derivative and misses no branch of the curve wider than a sample's step.
double KelNearestRatio(const std::function<KelMathPoint(double)>& curve, const KelMathPoint& p, double& distance);

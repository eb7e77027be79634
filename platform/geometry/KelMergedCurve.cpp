/*
 * Joins two curves into one edge curve whose parameter is that of the first: the constructor
 * checks the matched pairs, adds the curves as members, sets the limits and then tests gap and
 * direction. The pairs later supply the starting guess for the second curve's parameter.
 */
#include "KelMergedCurve.h"

#include <algorithm>

#include "KelGeometricError.h"

KEL_IMPLEMENT_CLASS(KelMergedCurve, KelEdgeCurve)

KelMergedCurve::KelMergedCurve(KelCurve* c1, KelCurve* c2, const std::vector<std::pair<double, double>>& pairs)
    : _pairs(pairs) {
  if (_pairs.size() < 2) KEL_GEOMETRIC_REQUEST_ERROR("merged curve of fewer than two matched parameters");
  const bool increasing = _pairs.back().second > _pairs.front().second;
  for (size_t k = 1; k < _pairs.size(); ++k) {
    bool ok = _pairs[k].first > _pairs[k - 1].first &&
              (increasing ? _pairs[k].second > _pairs[k - 1].second : _pairs[k].second < _pairs[k - 1].second);
    if (!ok) KEL_GEOMETRIC_REQUEST_ERROR("merged curve of a parameter correspondence that is not monotonic");
  }
  // The order of the two calls matters: GuessMemberParam treats member 2 as the curve of the
  // pairs' second values.
  AddMember(c1, 1);
  AddMember(c2, increasing ? 1 : -1);
  InitLimits(KelCrvLimits(_pairs.front().first, _pairs.back().first));
  ComputeMaxGap();
  if (!MembersRunAlong()) KEL_GEOMETRIC_REQUEST_ERROR("merged curves matched against their directions");
}

KelMergedCurve::~KelMergedCurve() = default;

KelCrvParam KelMergedCurve::GuessMemberParam(const KelCrvParam& t, int i) const {
  if (i != 2) return KelEdgeCurve::GuessMemberParam(t, i);
  // Linear between the pairs around t, and along the end segments beyond them.
  const double t1 = t.GetParam();
  size_t k = 1;
  while (k + 1 < _pairs.size() && t1 > _pairs[k].first) ++k;
  const auto& a = _pairs[k - 1];
  const auto& b = _pairs[k];
  // Pairs (0, 10) and (2, 20) with t1 = 3 give ratio 1.5 and the guess 25.
  double ratio = (t1 - a.first) / (b.first - a.first);
  return KelCrvParam(a.second + ratio * (b.second - a.second));
}

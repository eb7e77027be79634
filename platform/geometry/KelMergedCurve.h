#pragma once
#include <utility>
#include <vector>

#include "KelEdgeCurve.h"

class KelMathSetOfPointsND;

// A merged curve: two curves that run along each other (usually the p-curves of an edge on
// its two faces), matched by a parameter correspondence: pairs (t1, t2) of parameters of
// the same point, increasing in t1. The second curve's parameter is found by interpolating
// the pairs and then projecting the point of the first curve on the second one.
class KelMergedCurve : public KelEdgeCurve {
  KEL_DECLARE_CLASS(KelMergedCurve)
 public:
  // The pairs must be at least two, strictly increasing in t1 and monotonic in t2 (else a
  // host error); the second curve's orientation is the sense of t2, which must be the sense
  // in which it runs along the first one (else a host error).
  KelMergedCurve(KelCurve* c1, KelCurve* c2, const std::vector<std::pair<double, double>>& pairs);
  unsigned int GetTypeId() const override { return KelMergedCurveTypeCode; }
  const std::vector<std::pair<double, double>>& GetCorrespondence() const { return _pairs; }

 protected:
  ~KelMergedCurve() override;
  KelCrvParam GuessMemberParam(const KelCrvParam& t, int i) const override;

 private:
  std::vector<std::pair<double, double>> _pairs;
};

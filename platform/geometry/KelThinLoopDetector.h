#pragma once
#include <vector>

#include "KelGeoOperator.h"
#include "KelListPtrs.h"
#include "KelListValPCurveDataElement.h"

// Whether a loop of p-curves is thin: whether it splits into two runs of consecutive
// p-curves (its two sides) such that every point of each side lies within the tolerance (a
// length of space) of the other side. P-curves shorter than the tolerance take no part: they
// are the unused p-curves (the tips of the loop, usually).
//
// The verdict (GetResult):
//   2  thin: the two sides and the unused p-curves are given;
//   1  undecided: fewer than two p-curves are long enough to be compared;
//   0  not thin.
// Of the splits that work, the first found is given: side 1 starts as early in the loop and
// is as short as can be.
class KelThinLoopDetector : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelThinLoopDetector)
 public:
  KelThinLoopDetector(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, double tolerance,
                      const KelListValPCurveDataElement& data);
  static constexpr const char* OperatorId = "KelThinLoopDetector";
  const char* GetOperatorId() const override { return OperatorId; }

  int GetResult() const { return _result; }
  // In loop order; filled only for a thin loop (the unused ones for every verdict).
  const KelListPtrKelPCurve& GetSide1PCurves() const { return _side1; }
  const KelListPtrKelPCurve& GetSide2PCurves() const { return _side2; }
  const KelListPtrKelPCurve& GetUnusedPCurves() const { return _unused; }

 protected:
  int RunOperator() override;

 private:
  // Whether every sample of the elements in [from, from + count) (cyclic, over the used
  // elements) lies within the tolerance of one of the others.
  bool IsAlongTheOthers(size_t from, size_t count) const;
  // The number of elements from `from` on that can make side 1: side 1 of every count below
  // it lies along the rest, of none from it on (the rest shrinks as side 1 grows).
  size_t AlongRunEnd(size_t from) const;
  // The smallest count from which the rest of the loop lies along side 1 (n when none).
  size_t RestAlongFrom(size_t from) const;

  double _tolerance;
  KelListValPCurveDataElement _data;
  std::vector<size_t> _used;                   // positions in _data of the usable elements
  // Per usable element, per sample: the usable elements it lies within the tolerance of, in
  // increasing order.
  std::vector<std::vector<std::vector<size_t>>> _near;
  // The sample that last failed a run, tried first on the next: the splits tried one after
  // the other mostly fail on the same sample. Only a shortcut: any sample may be the first.
  mutable size_t _failedElement = 0, _failedSample = 0;
  int _result = 0;
  KelListPtrKelPCurve _side1, _side2, _unused;
};

// Null when the data hold no element (or a missing p-curve: the null trap).
KelThinLoopDetector* KelCreateThinLoopDetector(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                               double tolerance, const KelListValPCurveDataElement& data);

#include "KelThinLoopDetector.h"

#include <Bnd_Box.hxx>
#include <NCollection_UBTree.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <memory>

#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelXlatorLengthGeomTool.h"

KEL_IMPLEMENT_CLASS(KelThinLoopDetector, KelGeoOperator)

namespace {
const int kSamples = 16;

using BoxTree = NCollection_UBTree<size_t, Bnd_Box>;

// Collects the elements whose box holds a point.
class BoxesHolding : public BoxTree::Selector {
 public:
  BoxesHolding(const gp_Pnt& point, std::vector<size_t>& found) : _point(point), _found(found) {}
  Standard_Boolean Reject(const Bnd_Box& box) const override { return box.IsOut(_point); }
  Standard_Boolean Accept(const size_t& element) override {
    _found.push_back(element);
    return Standard_True;
  }

 private:
  gp_Pnt _point;
  std::vector<size_t>& _found;
};
}  // namespace

KelThinLoopDetector::KelThinLoopDetector(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         double tolerance, const KelListValPCurveDataElement& data)
    : KelGeoOperator(factory, configuration), _tolerance(tolerance), _data(data) {
  for (int i = 1; i <= _data.Size(); ++i) KEL_NULLTRAP(_data[i]._pcurve);
}

bool KelThinLoopDetector::IsAlongTheOthers(size_t from, size_t count) const {
  const size_t n = _used.size();
  auto inRun = [&](size_t k) { return (k + n - from) % n < count; };
  auto isNear = [&](size_t k, size_t s) {
    for (size_t other : _near[k][s])
      if (!inRun(other)) return true;
    return false;
  };
  if (_failedElement < n && inRun(_failedElement) && !isNear(_failedElement, _failedSample)) return false;
  for (size_t step = 0; step < count; ++step) {
    const size_t k = (from + step) % n;
    for (size_t s = 0; s < _near[k].size(); ++s)
      if (!isNear(k, s)) {
        _failedElement = k, _failedSample = s;
        return false;
      }
  }
  return true;
}

size_t KelThinLoopDetector::AlongRunEnd(size_t from) const {
  // Side 1 along the rest holds for the counts of [1, end) and for none beyond: the first
  // count for which it fails, by halving.
  size_t lo = 1, hi = _used.size();  // holds below lo; fails at hi (the whole loop has no rest)
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (IsAlongTheOthers(from, mid))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

size_t KelThinLoopDetector::RestAlongFrom(size_t from) const {
  // The rest along side 1 fails for small counts and holds from some count on (side 1 grows
  // as the rest shrinks): that count, by halving.
  const size_t n = _used.size();
  size_t lo = 1, hi = n;  // fails below lo; holds at hi (taken as holding: no count is n)
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (IsAlongTheOthers((from + mid) % n, n - mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int KelThinLoopDetector::RunOperator() {
  _used.clear();
  _near.clear();
  _side1.RemoveAll();
  _side2.RemoveAll();
  _unused.RemoveAll();
  _failedElement = _failedSample = 0;
  std::vector<std::vector<KelMathPoint>> samples;  // per usable element
  for (int i = 1; i <= _data.Size(); ++i) {
    const PCurveDataElement& e = _data[i];
    std::vector<KelMathPoint> points;
    double polygon = 0;
    for (int k = 0; k <= kSamples; ++k) {
      KelCrvParam t;
      t.SetParam(static_cast<double>(k) / kSamples, e._limits.GetStartParam(), e._limits.GetEndParam());
      points.push_back(e._pcurve->EvalPoint(t));
      if (k > 0) polygon += points[k - 1].DistanceTo(points[k]);
    }
    // The polygon of the samples is never longer than the curve: only a p-curve whose
    // polygon is within the tolerance needs its length measured.
    if (polygon <= _tolerance && KelXlatorLengthGeomTool::GetCurveLength(e._pcurve, &e._limits) <= _tolerance) {
      _unused.Append(e._pcurve);
      continue;
    }
    _used.push_back(static_cast<size_t>(i - 1));
    samples.push_back(std::move(points));
  }
  const size_t n = _used.size();
  if (n < 2) {
    _result = 1;
    return 0;
  }
  // The box of each element: that of its samples, grown by its longest chord between two
  // samples (a p-curve of a loop turns by less than half a turn between two of its 17
  // samples, so it stays that near its chords) and by the tolerance. A point outside an
  // element's box is farther than the tolerance from it: only the elements whose box holds a
  // sample are measured against it.
  BoxTree tree;
  {
    NCollection_UBTreeFiller<size_t, Bnd_Box> filler(tree);
    for (size_t k = 0; k < n; ++k) {
      Bnd_Box box;
      double chord = 0;
      for (size_t s = 0; s < samples[k].size(); ++s) {
        box.Add(KelToOcct3d<gp_Pnt>(samples[k][s]));
        if (s > 0) chord = std::max(chord, samples[k][s - 1].DistanceTo(samples[k][s]));
      }
      box.Enlarge(chord + 2 * _tolerance);
      filler.Add(k, box);
    }
    filler.Fill();
  }
  // Which samples lie near which other elements, once for all the splits tried; each
  // element's distance set up once, when first asked.
  std::vector<std::shared_ptr<KelOpPointCurveDistance>> distances(n);
  std::vector<size_t> candidates;
  auto nearOf = [&](size_t k, const KelMathPoint& p) {
    candidates.clear();
    BoxesHolding holding(KelToOcct3d<gp_Pnt>(p), candidates);
    tree.Select(holding);
    std::sort(candidates.begin(), candidates.end());
    std::vector<size_t> nearTo;
    for (size_t other : candidates) {
      if (other == k) continue;
      // Within the tolerance of one of the other's samples is near it, without measuring.
      bool near = false;
      for (const KelMathPoint& q : samples[other])
        if (p.DistanceTo(q) <= _tolerance) {
          near = true;
          break;
        }
      if (!near) {
        const PCurveDataElement& e = _data[static_cast<int>(_used[other]) + 1];
        if (!distances[other]) distances[other] = KelOpPointCurveDistance::For(e._pcurve, e._limits);
        double t = e._limits.GetLow();
        near = distances[other]->Nearest(p, nullptr, t) <= _tolerance;
      }
      if (near) nearTo.push_back(other);
    }
    return nearTo;
  };
  // A sample near no other element lies along neither side of any split: the loop is not
  // thin. The middles of the elements, farthest from their neighbours, are asked first, then
  // the quarters, and so on to the ends, so that a loop that is not thin is told early.
  std::vector<size_t> order;
  for (size_t step = kSamples; step >= 1; step /= 2)
    for (size_t s = step / 2; s <= static_cast<size_t>(kSamples); s += step)
      if (std::find(order.begin(), order.end(), s) == order.end()) order.push_back(s);
  _result = 0;
  _near.assign(n, {});
  for (size_t k = 0; k < n; ++k) _near[k].resize(samples[k].size());
  for (size_t s : order)
    for (size_t k = 0; k < n; ++k) {
      if (s >= samples[k].size()) continue;
      _near[k][s] = nearOf(k, samples[k][s]);
      if (_near[k][s].empty()) return 0;
    }
  // For each start of side 1, the counts for which side 1 lies along the rest form a first
  // stretch [1, end), those for which the rest lies along side 1 a last one [start, n): the
  // first split that works, if any, is at the start of the last stretch.
  for (size_t from = 0; from < n && !_result; ++from) {
    const size_t end = AlongRunEnd(from);
    if (end <= 1) continue;
    const size_t count = RestAlongFrom(from);
    if (count >= end || count >= n) continue;
    _result = 2;
    for (size_t k = 0; k < n; ++k) {
      const size_t element = (from + k) % n;
      KelPCurve* pcurve = _data[static_cast<int>(_used[element]) + 1]._pcurve;
      (k < count ? _side1 : _side2).Append(pcurve);
    }
  }
  return 0;
}

KelThinLoopDetector* KelCreateThinLoopDetector(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                               double tolerance, const KelListValPCurveDataElement& data) {
  if (data.Size() == 0) return nullptr;
  return KelGeoOpNew<KelThinLoopDetector>(factory, configuration, tolerance, data);
}

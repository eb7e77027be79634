#include "KelThinLoopDetector.h"

#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelXlatorLengthGeomTool.h"

KEL_IMPLEMENT_CLASS(KelThinLoopDetector, KelGeoOperator)

namespace {
const int kSamples = 16;
}

KelThinLoopDetector::KelThinLoopDetector(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         double tolerance, const KelListValPCurveDataElement& data)
    : KelGeoOperator(factory, configuration), _tolerance(tolerance), _data(data) {
  for (int i = 1; i <= _data.Size(); ++i) KEL_NULLTRAP(_data[i]._pcurve);
}

bool KelThinLoopDetector::IsAlongTheOthers(size_t from, size_t count) const {
  const size_t n = _used.size();
  auto inRun = [&](size_t k) { return (k + n - from) % n < count; };
  for (size_t k = 0; k < n; ++k) {
    if (!inRun(k)) continue;
    for (const std::vector<bool>& nearTo : _near[k]) {
      bool near = false;
      for (size_t other = 0; other < n && !near; ++other) near = !inRun(other) && nearTo[other];
      if (!near) return false;
    }
  }
  return true;
}

int KelThinLoopDetector::RunOperator() {
  _used.clear();
  _near.clear();
  _side1.RemoveAll();
  _side2.RemoveAll();
  _unused.RemoveAll();
  std::vector<std::vector<KelMathPoint>> samples;  // per usable element
  for (int i = 1; i <= _data.Size(); ++i) {
    const PCurveDataElement& e = _data[i];
    if (KelXlatorLengthGeomTool::GetCurveLength(e._pcurve, &e._limits) <= _tolerance) {
      _unused.Append(e._pcurve);
      continue;
    }
    _used.push_back(static_cast<size_t>(i - 1));
    samples.emplace_back();
    for (int k = 0; k <= kSamples; ++k) {
      KelCrvParam t;
      t.SetParam(static_cast<double>(k) / kSamples, e._limits.GetStartParam(), e._limits.GetEndParam());
      samples.back().push_back(e._pcurve->EvalPoint(t));
    }
  }
  // Which samples lie near which other elements, once for all the splits tried.
  for (size_t k = 0; k < _used.size(); ++k) {
    _near.emplace_back();
    for (const KelMathPoint& p : samples[k]) {
      std::vector<bool> nearTo(_used.size(), false);
      for (size_t other = 0; other < _used.size(); ++other) {
        if (other == k) continue;
        const PCurveDataElement& e = _data[static_cast<int>(_used[other]) + 1];
        double t = e._limits.GetLow();
        nearTo[other] = KelOpDistancePointCurve(e._pcurve, p, e._limits, nullptr, t) <= _tolerance;
      }
      _near.back().push_back(nearTo);
    }
  }
  const size_t n = _used.size();
  if (n < 2) {
    _result = 1;
    return 0;
  }
  _result = 0;
  for (size_t from = 0; from < n && !_result; ++from)
    for (size_t count = 1; count < n && !_result; ++count)
      if (IsAlongTheOthers(from, count) && IsAlongTheOthers((from + count) % n, n - count)) {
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

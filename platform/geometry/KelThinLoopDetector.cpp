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

double KelThinLoopDetector::DistanceToElement(const KelMathPoint& point, size_t element) const {
  const PCurveDataElement& e = _data[static_cast<int>(_used[element]) + 1];
  double t = e._limits.GetLow();
  return KelOpDistancePointCurve(e._pcurve, point, e._limits, nullptr, t);
}

bool KelThinLoopDetector::IsAlongTheOthers(size_t from, size_t count) const {
  const size_t n = _used.size();
  auto inRun = [&](size_t k) { return (k + n - from) % n < count; };
  for (size_t k = 0; k < n; ++k) {
    if (!inRun(k)) continue;
    for (const KelMathPoint& p : _samples[k]) {
      bool near = false;
      for (size_t other = 0; other < n && !near; ++other)
        if (!inRun(other)) near = DistanceToElement(p, other) <= _tolerance;
      if (!near) return false;
    }
  }
  return true;
}

int KelThinLoopDetector::RunOperator() {
  _used.clear();
  _samples.clear();
  _side1.RemoveAll();
  _side2.RemoveAll();
  _unused.RemoveAll();
  for (int i = 1; i <= _data.Size(); ++i) {
    const PCurveDataElement& e = _data[i];
    if (KelXlatorLengthGeomTool::GetCurveLength(e._pcurve, &e._limits) <= _tolerance) {
      _unused.Append(e._pcurve);
      continue;
    }
    _used.push_back(static_cast<size_t>(i - 1));
    std::vector<KelMathPoint> samples;
    for (int k = 0; k <= kSamples; ++k) {
      KelCrvParam t;
      t.SetParam(static_cast<double>(k) / kSamples, e._limits.GetStartParam(), e._limits.GetEndParam());
      samples.push_back(e._pcurve->EvalPoint(t));
    }
    _samples.push_back(samples);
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

#pragma once
#include <memory>
#include <vector>

#include "KelBasicCurve.h"
#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvCurve.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvWire.h"
#include "KelMMMCurve.h"
#include "KelMathPoint.h"

// A wire of the cube bench's engine and its M curves, each of host segments, converted to C2
// as the wire's first level does. The M curves have no M engine of their own.
struct KelM2TuvWireTestBench {
  KelM2TuvCubeBench bench;
  std::vector<std::unique_ptr<KelMMMCurve>> mcurves;
  std::vector<std::unique_ptr<KelM2TuvCurve>> curves;
  std::unique_ptr<KelM2TuvWire> wire;

  explicit KelM2TuvWireTestBench(uint64_t key = 7) : wire(new KelM2TuvWire(bench.engine.get(), nullptr, key)) {}

  KelGeoFactory* Factory() const { return bench.cube.factory; }

  // A curve of the segments through the points (none: a curve without host curves), its C2
  // orientation the given one, added to the wire with wireOrientation.
  KelM2TuvCurve* Add(const std::vector<KelMathPoint>& points, short orientation = 1, int wireOrientation = 1) {
    auto mcurve = std::make_unique<KelMMMCurve>(nullptr, 0);
    for (size_t i = 1; i < points.size(); ++i) mcurve->AddCurve(Factory()->CreateLine(points[i - 1], points[i]));
    mcurve->SetOrientation(orientation);
    auto curve = std::make_unique<KelM2TuvCurve>(bench.engine.get(), mcurve.get(), 0);
    KelListPtrKelCurve converted;
    short converted_orientation = 0;
    curve->MakeC2(converted, converted_orientation);
    wire->AddCurve(curve.get(), wireOrientation);
    mcurves.push_back(std::move(mcurve));
    curves.push_back(std::move(curve));
    return curves.back().get();
  }
  KelM2TuvCurve* Add(const KelMathPoint& p, const KelMathPoint& q, short orientation = 1, int wireOrientation = 1) {
    return Add(std::vector<KelMathPoint>{p, q}, orientation, wireOrientation);
  }
};

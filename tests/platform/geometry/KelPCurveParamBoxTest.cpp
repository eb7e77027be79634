#include <gtest/gtest.h>

#include <functional>

#include "KelGeoFactory.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// The parameter box covers the p-curve over its limits only, and hugs the curve: the arch
// (0,0) (1,2) (2,0) rises to v = 1 although its middle pole stands at v = 2.
TEST(KelPCurveParamBox, CoversTheCurveOverItsLimits) {
  struct Case {
    const char* name;
    std::function<KelPCurve*(KelGeoFactory*, KelSurface*)> make;
    double low, high;  // the p-curve's limits
    double uLow, uHigh, vLow, vHigh;
  };
  const auto arch = [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
    return f->CreatePNurbs(s, 2, {{0, 0}, {1, 2}, {2, 0}}, {1, 1, 1}, {0, 1}, {3, 3});
  };
  const Case cases[] = {
      // (4, 5) -> (1, 1), of length 5: its box runs from the lower ends.
      {"p-line", [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {4, 5}, {1, 1}); },
       0, 5, 1, 4, 1, 5},
      {"p-line, first fifth", [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {4, 5}, {1, 1}); },
       0, 1, 3.4, 4, 4.2, 5},
      {"arch", arch, 0, 1, 0, 2, 0, 1},
      // u = 2t and v = 4t(1 - t) over [0, 0.25].
      {"arch, first quarter", arch, 0, 0.25, 0, 0.5, 0, 0.75},
  };
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelPCurve* pcurve = c.make(factory, plane);
    pcurve->SetLimits(KelCrvLimits(c.low, c.high));
    KelSurLimits box;
    pcurve->GetParamBox(box);
    EXPECT_NEAR(box.GetLowU(), c.uLow, 1e-9);
    EXPECT_NEAR(box.GetHighU(), c.uHigh, 1e-9);
    EXPECT_NEAR(box.GetLowV(), c.vLow, 1e-9);
    EXPECT_NEAR(box.GetHighV(), c.vHigh, 1e-7);
  }
  factory->Release();
}

}  // namespace

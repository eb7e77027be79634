#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// The parameter box covers the p-curve over its limits only, and hugs the curve to the last
// bits: the arch (0,0) (1,2) (2,0) rises to v = 1 although its middle pole stands at v = 2;
// the rational arc of the unit circle from 30 to 150 degrees tops at v = 1 inside its span,
// the half circle of two such arcs at its knot; the cubic wave u = t,
// v = 3t(1 - t)(1 - 2t) turns at t = 1/2 -+ sqrt(3)/6, where v = +-sqrt(3)/6.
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
  const double c30 = std::sqrt(3.0) / 2, r2 = std::sqrt(2.0);
  const auto arc = [c30](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
    return f->CreatePNurbs(s, 2, {{c30, 0.5}, {0, 2}, {-c30, 0.5}}, {1, 0.5, 1}, {0, 1}, {3, 3});
  };
  const auto half = [r2](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
    return f->CreatePNurbs(s, 2, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}, {1, r2 / 2, 1, r2 / 2, 1}, {0, 0.5, 1},
                           {3, 2, 3});
  };
  const auto wave = [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
    return f->CreatePNurbs(s, 3, {{0, 0}, {1.0 / 3, 1}, {2.0 / 3, -1}, {1, 0}}, {1, 1, 1, 1}, {0, 1}, {4, 4});
  };
  // The arc of the circle of centre (-15, 30) and radius 2.5 from 240 to 360 degrees, of
  // parameter from 11 pi / 6 to 5 pi / 2, whose lowest point (v = 27.5) comes a quarter of
  // the way along it: as a table's leg gives it, where the kernel's search of the extremes
  // stops short of that point by 2e-3.
  const double a = 11 * KelPI / 6, b = 5 * KelPI / 2;
  const auto dip = [c30, a, b](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
    return f->CreatePNurbs(s, 2, {{-16.25, 30 - 2.5 * c30}, {-12.5, 30 - 5 * c30}, {-12.5, 30}}, {1, 0.5, 1}, {a, b},
                           {3, 3});
  };
  // The half circle at t = 0.1 and 0.6: its arcs at a fifth of their spans.
  const double d = 0.68 + 0.16 * r2, far = (0.64 + 0.16 * r2) / d, near = (0.04 + 0.16 * r2) / d;
  const Case cases[] = {
      // (4, 5) -> (1, 1), of length 5: its box runs from the lower ends.
      {"p-line", [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {4, 5}, {1, 1}); },
       0, 5, 1, 4, 1, 5},
      {"p-line, first fifth", [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {4, 5}, {1, 1}); },
       0, 1, 3.4, 4, 4.2, 5},
      {"arch", arch, 0, 1, 0, 2, 0, 1},
      // u = 2t and v = 4t(1 - t) over [0, 0.25].
      {"arch, first quarter", arch, 0, 0.25, 0, 0.5, 0, 0.75},
      {"rational arc", arc, 0, 1, -c30, c30, 0.5, 1},
      {"rational arc, first quarter", arc, 0, 0.25, 8 * c30 / 13, c30, 0.5, 11.0 / 13},
      {"rational arc, middle half", arc, 0.25, 0.75, -8 * c30 / 13, 8 * c30 / 13, 11.0 / 13, 1},
      {"half circle", half, 0, 1, -1, 1, 0, 1},
      {"half circle, across its knot", half, 0.1, 0.6, -near, far, near, 1},
      {"dipping arc", dip, a, b, -16.25, -12.5, 27.5, 30},
      {"cubic wave", wave, 0, 1, 0, 1, -std::sqrt(3.0) / 6, std::sqrt(3.0) / 6},
      {"cubic wave, first half", wave, 0, 0.5, 0, 0.5, 0, std::sqrt(3.0) / 6},
  };
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelPCurve* pcurve = c.make(factory, plane);
    pcurve->SetLimits(KelCrvLimits(c.low, c.high));
    KelSurLimits box;
    pcurve->GetParamBox(box);
    EXPECT_NEAR(box.GetLowU(), c.uLow, 1e-12);
    EXPECT_NEAR(box.GetHighU(), c.uHigh, 1e-12);
    EXPECT_NEAR(box.GetLowV(), c.vLow, 1e-12);
    EXPECT_NEAR(box.GetHighV(), c.vHigh, 1e-12);
  }
  factory->Release();
}

}  // namespace

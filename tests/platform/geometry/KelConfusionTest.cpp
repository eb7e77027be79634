/*
 * Tests two confusion operators: one decides whether two surface parameters name the same point,
 * the other finds the stretches that two limited curves share. Each is created on a factory, run
 * once and then asked for its result, and it is removed before the factory is released. The curve
 * operator hands out its zones one at a time, each as a pair of limits, one on either curve, and
 * answers 0 when none is left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "KelBasicCurve.h"
#include "KelConfusionPtOnSur.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelSurface.h"
#include "KelTryConfusionCrvCrv.h"

namespace {

struct PtCase {
  const char* name;
  std::function<KelSurface*(KelGeoFactory*)> surface;
  KelSurParam p1, p2;
  bool confused;
};

// Two parameters are confused when they name one point: the ends of the pinched side of a
// cone or a sphere, the two sides of a cylinder's seam.
TEST(KelConfusionPtOnSur, ConfusesParametersOfOnePoint) {
  auto plane = [](KelGeoFactory* f) { return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); };
  auto cylinder = [](KelGeoFactory* f) { return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2); };
  auto sphere = [](KelGeoFactory* f) { return f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3); };
  // What counts is the distance in space, not between the parameters. At the seam, u = 0 and u = 2
  // pi both give (2, 0, 1), while u = pi gives (-2, 0, 1), 4 away. At the sphere's pole any u
  // gives (0, 0, 3). On the plane a distance equal to the tolerance still counts as confused.
  const PtCase cases[] = {
      {"plane, a resolution apart", plane, {0, 0}, {0.001, 0}, true},
      {"plane, apart", plane, {0, 0}, {0.002, 0}, false},
      {"cylinder seam", cylinder, {0, 1}, {2 * KelPI, 1}, true},
      {"cylinder, across", cylinder, {0, 1}, {KelPI, 1}, false},
      {"sphere pole", sphere, {0, KelPI / 2}, {KelPI, KelPI / 2}, true},
      {"sphere equator", sphere, {0, 0}, {KelPI, 0}, false},
  };
  for (const PtCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelConfusionPtOnSur* op =
        KelCreateConfusion(factory, nullptr, c.p1, c.p2, c.surface(factory), factory->GetResolution(), 1);
    EXPECT_EQ(op->Run(), 0);
    EXPECT_EQ(op->IsConfused(), c.confused) << c.name;
    op->Remove();
    factory->Release();
  }
}

// zone1 is measured on the first curve and zone2 on the second, each in that curve's own
// parameter. Both are compared only if zones is not 0.
struct CrvCase {
  const char* name;
  KelMathPoint a0, a1, b0, b1;
  int zones;
  KelCrvLimits zone1, zone2;
};

// Zones of straight segments (the parameter is the length from the start) and of two
// arcs of one circle.
TEST(KelTryConfusionCrvCrv, GivesTheConfusionZonesOfTwoLimitedCurves) {
  // In the opposite overlap the segments share x from 3 to 4. The second one starts at x = 6 and
  // runs backwards, so these points lie at 2 and 3 on it; its limits are still given with the low
  // one first. The crossing segments meet in the single point (2, 0, 0), which makes no zone.
  const CrvCase cases[] = {
      {"overlap", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 0, 0}, 1, {2, 4}, {0, 2}},
      {"opposite overlap", {0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {3, 0, 0}, 1, {3, 4}, {2, 3}},
      {"the same segment", {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {4, 0, 0}, 1, {0, 4}, {0, 4}},
      {"parallel within the tolerance", {0, 0, 0}, {4, 0, 0}, {1, 0.0005, 0}, {2, 0.0005, 0}, 1, {1, 2}, {0, 1}},
      {"parallel beyond the tolerance", {0, 0, 0}, {4, 0, 0}, {0, 0.002, 0}, {4, 0.002, 0}, 0, {}, {}},
      {"crossing", {0, 0, 0}, {4, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0, {}, {}},
  };
  // Each segment as a line, which the kernel solves in closed form, and as a B-spline of
  // degree 1 of the same parameter, measured through its polygon.
  auto line = [](KelGeoFactory* f, const KelMathPoint& a, const KelMathPoint& b) -> KelCurve* {
    return f->CreateLine(a, b);
  };
  auto spline = [](KelGeoFactory* f, const KelMathPoint& a, const KelMathPoint& b) -> KelCurve* {
    // The knots run from 0 to the distance of the two points, so the parameter is the length, as
    // on the line, and one table of expected zones serves both kinds of curve. Multiplicity 2 at
    // degree 1 makes the curve reach its end poles.
    return f->CreateNurbsCurve(1, {a, b}, {}, {0, a.DistanceTo(b)}, {2, 2});
  };
  // The two lambdas have different types; wrapping them in std::function lets one list hold both.
  for (const auto& make : {std::function<KelCurve*(KelGeoFactory*, const KelMathPoint&, const KelMathPoint&)>(line),
                           std::function<KelCurve*(KelGeoFactory*, const KelMathPoint&, const KelMathPoint&)>(spline)})
    for (const CrvCase& c : cases) {
      KelGeoFactory* factory = new KelGeoFactory();
      KelCurve* c1 = make(factory, c.a0, c.a1);
      KelCurve* c2 = make(factory, c.b0, c.b1);
      KelTryConfusionCrvCrv* op =
          KelCreateTryConfusionCrvCrv(factory, nullptr, c1, c1->GetLimits(), c2, c2->GetLimits(), 0.001);
      EXPECT_EQ(op->Run(), 0);
      EXPECT_EQ(op->GetConfusion(), c.zones ? 1 : 0) << c.name;
      KelCrvLimits l1, l2;
      for (int i = 0; i < c.zones; ++i) {
        ASSERT_EQ(op->NextConfusion(l1, l2), 1) << c.name;
        EXPECT_NEAR(l1.GetLow(), c.zone1.GetLow(), 1e-9) << c.name;
        EXPECT_NEAR(l1.GetHigh(), c.zone1.GetHigh(), 1e-9) << c.name;
        EXPECT_NEAR(l2.GetLow(), c.zone2.GetLow(), 1e-9) << c.name;
        EXPECT_NEAR(l2.GetHigh(), c.zone2.GetHigh(), 1e-9) << c.name;
      }
      // Asking once more proves that no further zone follows. For the cases without a zone this is
      // the first call, and it has to answer 0 straight away.
      EXPECT_EQ(op->NextConfusion(l1, l2), 0) << c.name;
      op->Remove();
      factory->Release();
    }
}

// The arcs run from 0 to pi and from pi/2 to 3 pi/2. Both measure the angle from the same x axis
// and in the same sense, so the common quarter has the limits pi/2 and pi on either curve.
TEST(KelTryConfusionCrvCrv, FindsTheCommonArcOfTwoArcsOfOneCircle) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* a = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, KelPI);
  KelCurve* b = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, KelPI / 2, 1.5 * KelPI);
  KelTryConfusionCrvCrv* op = KelCreateTryConfusionCrvCrv(factory, nullptr, a, a->GetLimits(), b, b->GetLimits(), 0.001);
  op->Run();
  KelCrvLimits l1, l2;
  ASSERT_EQ(op->NextConfusion(l1, l2), 1);
  EXPECT_NEAR(l1.GetLow(), KelPI / 2, 1e-9);
  EXPECT_NEAR(l1.GetHigh(), KelPI, 1e-9);
  EXPECT_NEAR(l2.GetLow(), KelPI / 2, 1e-9);
  EXPECT_NEAR(l2.GetHigh(), KelPI, 1e-9);
  op->Remove();
  factory->Release();
}

// Two whole circles, one over the other: the zone runs the whole of each, though the second
// circle starts and ends at one point, whichever way it runs.
TEST(KelTryConfusionCrvCrv, TwoWholeCirclesAreConfusedWhole) {
  for (double turn : {1.0, -1.0}) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelCurve* a = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, 2 * KelPI);
    // With turn = -1 the axis is flipped: the circle covers the same points from the same start
    // (2, 0, 0), but runs the other way.
    KelCurve* b = factory->CreateCircle({0, 0, 0}, {0, 0, turn}, {1, 0, 0}, 2, 0, 2 * KelPI);
    KelTryConfusionCrvCrv* op =
        KelCreateTryConfusionCrvCrv(factory, nullptr, a, a->GetLimits(), b, b->GetLimits(), 0.001);
    op->Run();
    KelCrvLimits l1, l2;
    // One zone has to cover the full turn. Projecting the second circle's ends onto the first
    // gives the same point twice, which could be taken for a zone of length 0.
    ASSERT_EQ(op->NextConfusion(l1, l2), 1) << turn;
    EXPECT_NEAR(l1.GetLow(), 0, 1e-9) << turn;
    EXPECT_NEAR(l1.GetHigh(), 2 * KelPI, 1e-9) << turn;
    EXPECT_NEAR(l2.GetLow(), 0, 1e-9) << turn;
    EXPECT_NEAR(l2.GetHigh(), 2 * KelPI, 1e-9) << turn;
    EXPECT_EQ(op->NextConfusion(l1, l2), 0) << turn;
    op->Remove();
    factory->Release();
  }
}

}  // namespace

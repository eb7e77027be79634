#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelProjectionCrvSur.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

struct Case {
  const char* name;
  // The surface, the guide p-curve on it and the curve to project, in the factory.
  std::function<void(KelGeoFactory*, KelPCurve*& guide, KelCurve*& curve)> make;
  bool sameSense;
  double distance;  // the largest of the curve to the surface
};

// The p-curve drawn along a curve near a surface stands in its guide's place: the guide's
// limits and ends, the curve's projections in between at proportional parameters (from the
// guide's end when the two run opposite ways), on the guide's side of a seam.
TEST(KelProjectionCrvSur, DrawsThePCurveOfACurveInItsGuidesPlace) {
  const double turn = 2 * KelPI;
  const Case cases[] = {
      {"a line across a plane, the guide its shadow",
       [](KelGeoFactory* f, KelPCurve*& guide, KelCurve*& curve) {
         const KelSurLimits limits(0, 10, -1, 1);
         KelSurface* plane = f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
         guide = f->CreatePLine(plane, {0, 0}, {10, 0});
         curve = f->CreateLine({0, 0, 0.002}, {10, 0, -0.002});
       },
       true, 0.002},
      {"the same line run the other way",
       [](KelGeoFactory* f, KelPCurve*& guide, KelCurve*& curve) {
         const KelSurLimits limits(0, 10, -1, 1);
         KelSurface* plane = f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
         guide = f->CreatePLine(plane, {0, 0}, {10, 0});
         curve = f->CreateLine({10, 0, -0.002}, {0, 0, 0.002});
       },
       false, 0.002},
      {"an arc outside a cylinder, the guide ending on its seam",
       [turn](KelGeoFactory* f, KelPCurve*& guide, KelCurve*& curve) {
         const KelSurLimits limits(0, turn, 0, 10);
         KelSurface* cylinder = f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, &limits);
         guide = f->CreatePLine(cylinder, {1.5 * KelPI, 1}, {turn, 1});
         curve = f->CreateCircle({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, 5.003, 1.5 * KelPI, turn);
       },
       true, 0.003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelGeoFactory* factory = new KelGeoFactory();
    KelPCurve* guide = nullptr;
    KelCurve* curve = nullptr;
    c.make(factory, guide, curve);
    KelProjectionCrvSur* op = KelCreateProjection(factory, nullptr, curve, guide, c.sameSense);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Run(), 0);
    KelPCurve* drawn = op->GetResult();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(op->GetDistance(), c.distance, 1e-6);
    EXPECT_EQ(drawn->GetSurface(), guide->GetSurface());
    const KelCrvLimits& limits = guide->GetLimits();
    EXPECT_NEAR(drawn->GetLimits().GetLow(), limits.GetLow(), 1e-12);
    EXPECT_NEAR(drawn->GetLimits().GetHigh(), limits.GetHigh(), 1e-12);
    for (const KelCrvParam& end : {limits.GetStartParam(), limits.GetEndParam()}) {
      EXPECT_NEAR(drawn->EvalSurParam(end).GetParamU(), guide->EvalSurParam(end).GetParamU(), 1e-12);
      EXPECT_NEAR(drawn->EvalSurParam(end).GetParamV(), guide->EvalSurParam(end).GetParamV(), 1e-12);
    }
    // Inside, at proportional parameters: each point of the drawn p-curve is the projection
    // of the curve's there, on the guide's side of the seam.
    const KelCrvLimits& along = curve->GetLimits();
    for (double fraction : {0.1, 0.5, 0.97}) {
      const KelCrvParam t(limits.GetLow() + limits.GetLength() * fraction);
      const double s = c.sameSense ? fraction : 1 - fraction;
      const KelMathPoint point = curve->EvalPoint(KelCrvParam(along.GetLow() + along.GetLength() * s));
      const KelSurParam uv = drawn->EvalSurParam(t), expected = guide->EvalSurParam(t);
      EXPECT_NEAR(uv.GetParamU(), expected.GetParamU(), 1e-6) << fraction;
      EXPECT_NEAR(uv.GetParamV(), expected.GetParamV(), 1e-6) << fraction;
      EXPECT_LE(point.DistanceTo(drawn->EvalPoint(t)), c.distance + 1e-6) << fraction;
    }
    op->Remove();
    factory->Release();
  }
}

TEST(KelProjectionCrvSur, IsNotMadeWithoutItsCurveOrGuide) {
  KelGeoFactory* factory = new KelGeoFactory();
  const KelSurLimits limits(0, 10, -1, 1);
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  KelPCurve* guide = factory->CreatePLine(plane, {0, 0}, {10, 0});
  KelCurve* curve = factory->CreateLine({0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(KelCreateProjection(nullptr, nullptr, curve, guide, true), nullptr);
  EXPECT_EQ(KelCreateProjection(factory, nullptr, nullptr, guide, true), nullptr);
  EXPECT_EQ(KelCreateProjection(factory, nullptr, curve, nullptr, true), nullptr);
  factory->Release();
}

}  // namespace

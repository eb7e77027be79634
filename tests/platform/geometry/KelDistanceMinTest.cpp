/*
 * Runs the minimum distance operators between a point and a curve, a point and a surface, and two
 * curves, on shapes whose answers are known in closed form. Each table row is played in a fresh
 * factory: the operator is created, given its optional limits or seed, run, read, removed, and
 * only then is the factory released. The results are read after Run has answered 0. The last test
 * covers creation with a null point or curve, which yields no operator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelBasicCurve.h"
#include "KelCartesianPoint.h"
#include "KelDistanceMinCrvCrv.h"
#include "KelDistanceMinPtCrv.h"
#include "KelDistanceMinPtSur.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

struct PtCrvCase {
  const char* name;
  std::function<KelCurve*(KelGeoFactory*)> curve;
  KelMathPoint point;
  bool withLimits;
  // Read only when withLimits is set; seed depends on withSeed in the same way.
  KelCrvLimits limits;
  bool withSeed;
  double seed;
  double distance, param;
};

// Feet inside the limits, ends that win, the centre of a circle, p-lines on a cylinder and round
// swept surfaces.
TEST(KelDistanceMinPtCrv, AnswersClosedFormDistancesAndParameters) {
  auto line = [](KelGeoFactory* f) { return f->CreateLine({0, 0, 0}, {10, 0, 0}); };
  auto circle = [](KelGeoFactory* f) { return f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, KelPI); };
  auto onCylinder = [](KelGeoFactory* f) {
    KelSurface* cylinder = f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
    // The second surface parameter stays at 1, so the length along the p-line equals the angle
    // swept, from 0 to pi.
    return f->CreatePLine(cylinder, {0, 1}, {KelPI, 1});  // half a circle of radius 2 at z = 1, param = angle
  };
  // The same half circle round surfaces the kernel only knows as general ones.
  auto onRevolution = [](KelGeoFactory* f) {
    // Turning the line x = 2 about the z axis gives the same cylinder of radius 2, so the expected
    // feet follow from plain circle geometry: (0, 3, 1) is 3 from the axis, hence 1 from the
    // curve, at angle pi / 2.
    KelSurface* swept = f->CreateRevolutionSurface(f->CreateLine({2, 0, 0}, {2, 0, 2}), {0, 0, 0}, {0, 0, 1});
    return f->CreatePLine(swept, {0, 1}, {KelPI, 1});
  };
  auto onExtrusion = [](KelGeoFactory* f) {
    // The full circle swept along z gives that cylinder again. The point (-1, 1, 1) is sqrt(2)
    // from the axis, so its distance is 2 - sqrt(2), at angle 3 pi / 4.
    KelSurface* swept = f->CreateExtrusionSurface(f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, 2 * KelPI),
                                                  {0, 0, 1});
    return f->CreatePLine(swept, {0, 1}, {KelPI, 1});
  };
  // Where the perpendicular foot falls outside the limits, the nearer end wins: for (7, 4, 0) with
  // limits 1 to 5 the answer is parameter 5, at sqrt(2 * 2 + 4 * 4) = sqrt(20). From the centre of
  // a circle every point is equally far, so the start is expected unless a seed is given; the seed
  // 3.0 is nearer to pi than to 0 and selects the end.
  const PtCrvCase cases[] = {
      {"foot inside a segment", line, {3, 4, 0}, false, {}, false, 0, 4, 3},
      {"beyond the end of a segment", line, {13, 4, 0}, false, {}, false, 0, 5, 10},
      {"foot outside the set limits", line, {7, 4, 0}, true, {1, 5}, false, 0, std::sqrt(20.0), 5},
      {"point outside a half circle", circle, {0, 5, 0}, false, {}, false, 0, 3, KelPI / 2},
      {"centre of a circle: the start", circle, {0, 0, 0}, false, {}, false, 0, 2, 0},
      {"centre of a circle: the seed picks the end", circle, {0, 0, 0}, false, {}, true, 3.0, 2, KelPI},
      {"p-line on a cylinder", onCylinder, {-3, 0, 1}, false, {}, false, 0, 1, KelPI},
      {"axis point of a p-line on a cylinder", onCylinder, {0, 0, 4}, false, {}, false, 0, std::sqrt(13.0), 0},
      {"foot inside a p-line round a surface of revolution", onRevolution, {0, 3, 1}, false, {}, false, 0, 1, KelPI / 2},
      {"foot inside a p-line round a surface of extrusion", onExtrusion, {-1, 1, 1}, false, {}, false, 0,
       2 - std::sqrt(2.0), 3 * KelPI / 4},
  };
  for (const PtCrvCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelCurve* curve = c.curve(factory);
    // The last argument announces that limits will be set, so it has to agree with the SetLimits
    // call below.
    KelDistanceMinPtCrv* op = KelCreateDistanceMin(factory, nullptr, factory->CreateCartesianPoint(c.point), curve,
                                                   c.withLimits ? 1 : 0);
    ASSERT_NE(op, nullptr) << c.name;
    if (c.withLimits) op->SetLimits(c.limits);
    if (c.withSeed) op->SetInitParam(KelCrvParam(c.seed));
    EXPECT_EQ(op->Run(), 0) << c.name;
    EXPECT_NEAR(op->GetDistance(), c.distance, 1e-9) << c.name;
    EXPECT_NEAR(op->GetParam().GetParam(), c.param, 1e-9) << c.name;
    op->Remove();
    factory->Release();
  }
}

struct PtSurCase {
  const char* name;
  std::function<KelSurface*(KelGeoFactory*)> surface;
  KelMathPoint point;
  double distance;
  KelSurParam param;
};

// When the foot leaves the surface limits, the answer moves to the border. For (5, 1, 4) and the
// square from 0 to 2 the nearest point is (2, 1, 0), and the offset (3, 0, 4) has length 5.
TEST(KelDistanceMinPtSur, AnswersInsideAndOnTheBorderOfTheLimits) {
  auto square = [](KelGeoFactory* f) {
    KelSurLimits limits(0, 2, 0, 2);
    return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  };
  auto cylinder = [](KelGeoFactory* f) {
    // The first pair bounds the angle and the second the height, so only the half with y >= 0
    // exists, between z = 0 and z = 5.
    KelSurLimits limits(0, KelPI, 0, 5);
    return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, &limits);
  };
  const PtSurCase cases[] = {
      {"above a square", square, {1, 0.5, 3}, 3, {1, 0.5}},
      {"beside a square", square, {5, 1, 4}, 5, {2, 1}},
      {"off a corner of a square", square, {-1, -2, 0}, std::sqrt(5.0), {0, 0}},
      {"outside a half cylinder", cylinder, {0, 7, 2}, 5, {KelPI / 2, 2}},
      {"below a half cylinder", cylinder, {0, 2, -3}, 3, {KelPI / 2, 0}},
  };
  for (const PtSurCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelDistanceMinPtSur* op =
        KelCreateDistanceMin(factory, nullptr, factory->CreateCartesianPoint(c.point), c.surface(factory));
    ASSERT_NE(op, nullptr) << c.name;
    EXPECT_EQ(op->Run(), 0) << c.name;
    EXPECT_NEAR(op->GetDistance(), c.distance, 1e-9) << c.name;
    EXPECT_NEAR(op->GetParam().GetParamU(), c.param.GetParamU(), 1e-9) << c.name;
    EXPECT_NEAR(op->GetParam().GetParamV(), c.param.GetParamV(), 1e-9) << c.name;
    op->Remove();
    factory->Release();
  }
}

// The segments run from a0 to a1 and from b0 to b1; t1 and t2 are lengths from a0 and b0. For a
// parallel row t1 and t2 are not compared.
struct CrvCrvCase {
  const char* name;
  KelMathPoint a0, a1, b0, b1;
  double distance, t1, t2;
  bool parallel;
};

TEST(KelDistanceMinCrvCrv, AnswersSkewCrossingAndParallelSegments) {
  // The collinear segments of the third row share a direction but have a single nearest pair, the
  // facing ends at x = 1 and x = 3, so they are not expected to be reported as parallel.
  const CrvCrvCase cases[] = {
      {"skew", {0, 0, 0}, {4, 0, 0}, {1, -2, 3}, {1, 2, 3}, 3, 1, 2, false},
      {"crossing", {0, 0, 0}, {4, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0, 2, 1, false},
      {"apart beyond the ends", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, 2, 1, 0, false},
      {"parallel", {0, 0, 0}, {4, 0, 0}, {1, 2, 0}, {3, 2, 0}, 2, 1, 0, true},
  };
  for (const CrvCrvCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelDistanceMinCrvCrv* op =
        KelCreateDistanceMin(factory, nullptr, factory->CreateLine(c.a0, c.a1), factory->CreateLine(c.b0, c.b1));
    ASSERT_NE(op, nullptr) << c.name;
    EXPECT_EQ(op->Run(), 0) << c.name;
    EXPECT_NEAR(op->GetDistance(), c.distance, 1e-9) << c.name;
    EXPECT_EQ(op->IsParallel(), c.parallel) << c.name;
    // Parallel segments that overlap have many nearest pairs: in the last row each t1 from 1 to 3
    // with t2 = t1 - 1 is 2 apart. Requiring one fixed pair would reject other correct answers.
    if (!c.parallel) {
      EXPECT_NEAR(op->GetParamOnCurve1().GetParam(), c.t1, 1e-9) << c.name;
      EXPECT_NEAR(op->GetParamOnCurve2().GetParam(), c.t2, 1e-9) << c.name;
    } else {
      // One of the pairs at the common distance, facing each other.
      KelMathPoint p1 = factory->CreateLine(c.a0, c.a1)->EvalPoint(op->GetParamOnCurve1());
      KelMathPoint p2 = factory->CreateLine(c.b0, c.b1)->EvalPoint(op->GetParamOnCurve2());
      EXPECT_NEAR(p1.DistanceTo(p2), c.distance, 1e-9) << c.name;
    }
    op->Remove();
    factory->Release();
  }
}

TEST(KelCreateDistanceMin, AnswersNullWithoutPointOrCurve) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCurve* line = factory->CreateLine({0, 0, 0}, {1, 0, 0});
  // The casts choose the overload; a bare nullptr would fit both the point and the curve form.
  EXPECT_EQ(KelCreateDistanceMin(factory, nullptr, static_cast<KelPoint*>(nullptr), line), nullptr);
  EXPECT_EQ(KelCreateDistanceMin(factory, nullptr, factory->CreateCartesianPoint({0, 0, 0}),
                                 static_cast<KelCurve*>(nullptr)),
            nullptr);
  factory->Release();
}

}  // namespace

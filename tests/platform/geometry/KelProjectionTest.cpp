/*
 * Projects points onto a circle, a plane and a cylinder and compares the solutions with those
 * known in closed form. The operators are made from a factory, run, read by solution numbers that
 * start at 1, then removed before the factory is released. Finding no solution still counts as a
 * successful run, with a count of 0. The last test checks that asking for a projection along a
 * direction onto a surface raises an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelCartesianPoint.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelProjectionPtCrv.h"
#include "KelProjectionPtSur.h"
#include "KelSurface.h"

namespace {

struct CrvCase {
  const char* name;
  KelMathPoint point;
  std::vector<double> params;  // nearest first
};

// The projections on a full circle of radius 2: two for a point of its plane, none for its
// centre or a point of its axis.
TEST(KelProjectionPtCrv, AnswersEverySolutionNearestFirst) {
  // On the circle of radius 2, (3, 0, 0) is 1 away from parameter 0 and 5 away from pi; (0, -1, 0)
  // is 1 away from 1.5 pi and 3 away from 0.5 pi. From the centre or the axis all points of the
  // circle are equally far, so none stands out as a solution.
  const CrvCase cases[] = {
      {"point off the circle", {3, 0, 0}, {0, KelPI}},
      {"point inside the circle", {0, -1, 0}, {1.5 * KelPI, 0.5 * KelPI}},
      {"centre", {0, 0, 0}, {}},
      {"axis", {0, 0, 3}, {}},
  };
  for (const CrvCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelCurve* circle = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, 2 * KelPI);
    KelProjectionPtCrv* op =
        KelCreateProjection(factory, nullptr, factory->CreateCartesianPoint(c.point), circle, nullptr);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Run(), 0) << c.name;
    // Fatal on a mismatch, since the loop below indexes the expected list by the operator's own
    // count.
    ASSERT_EQ(op->GetNumberOfSolutions(), static_cast<int>(c.params.size())) << c.name;
    for (int i = 1; i <= op->GetNumberOfSolutions(); ++i) {
      const double expected = c.params[static_cast<size_t>(i - 1)];
      // 0 and 2 pi are the same point of the full circle.
      EXPECT_NEAR(std::remainder(op->GetParam(i).GetParam() - expected, 2 * KelPI), 0, 1e-9) << c.name;
      EXPECT_NEAR(op->GetDistance(i), op->GetPoint(i).DistanceTo(c.point), 1e-9) << c.name;
    }
    op->Remove();
    factory->Release();
  }
}

struct SurCase {
  const char* name;
  std::function<KelSurface*(KelGeoFactory*)> surface;
  KelMathPoint point;
  // In the order the operator must answer: for (0, 5, 1) the near side of the cylinder, 3 away at
  // u = 0.5 pi, comes before the far side, 7 away at u = 1.5 pi.
  std::vector<KelSurParam> params;
};

TEST(KelProjectionPtSur, AnswersEverySolutionWithinTheLimits) {
  // The limits matter to the second case: (6, 2, 3) has its foot at u = 6, outside [0, 4], so it
  // has no solution.
  auto plane = [](KelGeoFactory* f) {
    KelSurLimits limits(0, 4, 0, 4);
    return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  };
  // A full turn in U keeps both the near and the far solution within the limits.
  auto cylinder = [](KelGeoFactory* f) {
    KelSurLimits limits(0, 2 * KelPI, 0, 5);
    return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, &limits);
  };
  const SurCase cases[] = {
      {"above a plane", plane, {1, 2, 3}, {{1, 2}}},
      {"beside the limits of a plane", plane, {6, 2, 3}, {}},
      {"outside a cylinder", cylinder, {0, 5, 1}, {{0.5 * KelPI, 1}, {1.5 * KelPI, 1}}},
      {"on the axis of a cylinder", cylinder, {0, 0, 1}, {}},
  };
  for (const SurCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelProjectionPtSur* op =
        KelCreateProjection(factory, nullptr, factory->CreateCartesianPoint(c.point), c.surface(factory), nullptr);
    EXPECT_EQ(op->Run(), 0) << c.name;
    ASSERT_EQ(op->GetNumberOfSolutions(), static_cast<int>(c.params.size())) << c.name;
    for (int i = 1; i <= op->GetNumberOfSolutions(); ++i) {
      EXPECT_NEAR(op->GetParam(i).GetParamU(), c.params[static_cast<size_t>(i - 1)].GetParamU(), 1e-9) << c.name;
      EXPECT_NEAR(op->GetParam(i).GetParamV(), c.params[static_cast<size_t>(i - 1)].GetParamV(), 1e-9) << c.name;
    }
    op->Remove();
    factory->Release();
  }
}

TEST(KelCreateProjection, RefusesADirectionWithAHostError) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const KelMathVector z(0, 0, 1);
  // Without a direction this point would have its foot at (0, 0), so the direction alone causes
  // the refusal, even though it is the plane's own normal.
  KelError* error = GevTkCompatCtx(
      [&] { KelCreateProjection(factory, nullptr, factory->CreateCartesianPoint({0, 0, 1}), plane, &z); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelGeometricError"));
  // The test holds the error it was handed and flushes it once its kind has been checked.
  error->Flush();
  factory->Release();
}

}  // namespace

#include <gtest/gtest.h>

#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMultiSurface.h"
#include "KelNullTrap.h"
#include "KelSurface.h"

namespace {

// A 2 x 1 grid of planes: global parameters follow the cells end to end, so a grid whose
// surfaces are parametrised end to end keeps their own parameters, and one that is not is
// shifted.
TEST(KelMultiSurface, GlobalParametersFollowTheGrid) {
  struct Case {
    double secondLowU;  // where the second plane's limits start along U
    double shiftU;      // global minus local U on the second plane
  };
  const Case cases[] = {{2, 0}, {10, -8}};
  for (const Case& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurface* left = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    KelSurface* right = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    KelMultiSurface* grid = new KelMultiSurface(2, 1);
    grid->SetSurface(0, 0, left, KelSurLimits(0, 2, 0, 1));
    grid->SetSurface(1, 0, right, KelSurLimits(c.secondLowU, c.secondLowU + 3, 0, 1));
    grid->SetClosure(false, true);
    int iu = -1, iv = -1;
    ASSERT_TRUE(grid->GetIndexesSurface(right, iu, iv));
    EXPECT_EQ(iu, 1);
    EXPECT_EQ(iv, 0);
    EXPECT_FALSE(grid->GetIndexesSurface(factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), iu, iv));
    KelSurParam global = grid->ToGlobalParam(1, 0, {c.secondLowU + 1, 0.5});
    EXPECT_NEAR(global.GetParamU(), c.secondLowU + 1 + c.shiftU, 1e-12);
    EXPECT_NEAR(global.GetParamV(), 0.5, 1e-12);
    KelSurParam local;
    ASSERT_TRUE(grid->ToLocalParam(global, iu, iv, local));
    EXPECT_EQ(iu, 1);
    EXPECT_NEAR(local.GetParamU(), c.secondLowU + 1, 1e-12);
    ASSERT_TRUE(grid->ToLocalParam({2, 0.5}, iu, iv, local));  // the shared boundary goes to the later cell
    EXPECT_EQ(iu, 1);
    EXPECT_FALSE(grid->ToLocalParam({5.5, 0.5}, iu, iv, local));
    EXPECT_NEAR(grid->GetGlobalLimits().GetHighU(), 5, 1e-12);
    EXPECT_TRUE(grid->IsClosedV());
    EXPECT_EQ(ThrownErrorId([&] { grid->GetSurface(2, 0); }), KelSysFatalError::FatalId);
    delete grid;
    factory->Release();
  }
}

// The C0-closure test reads the geometry until the owner sets the closure, and says so: a
// whole cylinder in two columns closes along U and not along V, a half cylinder closes in
// neither, a grid with an empty boundary cell cannot tell.
TEST(KelMultiSurface, TheC0ClosureTestSaysWhereItsAnswerComesFrom) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
  const double pi = 3.14159265358979323846;
  KelMultiSurface whole(2, 1);
  whole.SetSurface(0, 0, cylinder, KelSurLimits(0, pi, 0, 1));
  whole.SetSurface(1, 0, cylinder, KelSurLimits(pi, 2 * pi, 0, 1));
  int report = 7;
  EXPECT_TRUE(whole.IsC0ClosedU(report));
  EXPECT_EQ(report, 0);
  EXPECT_FALSE(whole.IsC0ClosedV(report));
  EXPECT_EQ(report, 0);
  whole.SetClosure(false, true);
  EXPECT_FALSE(whole.IsC0ClosedU(report));
  EXPECT_EQ(report, -1);
  EXPECT_TRUE(whole.IsC0ClosedV(report));
  EXPECT_EQ(report, -1);

  KelMultiSurface half(1, 1);
  half.SetSurface(0, 0, cylinder, KelSurLimits(0, pi, 0, 1));
  EXPECT_FALSE(half.IsC0ClosedU(report));
  EXPECT_EQ(report, 0);
  KelMultiSurface holed(2, 1);
  holed.SetSurface(0, 0, cylinder, KelSurLimits(0, pi, 0, 1));
  EXPECT_FALSE(holed.IsC0ClosedU(report));
  EXPECT_EQ(report, 1);
  KelMultiSurface empty(0, 0);
  EXPECT_FALSE(empty.IsC0ClosedV(report));
  EXPECT_EQ(report, 1);

  // The centre and the evaluation at a global parameter: on the cylinder of radius 2 the
  // point at U = pi / 2 and its U derivative of length the radius.
  const KelSurParam centre = whole.GetGlobalCenter();
  EXPECT_NEAR(centre.GetParamU(), pi, 1e-12);
  EXPECT_NEAR(centre.GetParamV(), 0.5, 1e-12);
  KelMathPoint point;
  KelMathVector du, dv;
  ASSERT_TRUE(whole.EvalGlobal({pi / 2, 0.25}, &point, &du, &dv));
  EXPECT_NEAR(point.x, 0, 1e-12);
  EXPECT_NEAR(point.y, 2, 1e-12);
  EXPECT_NEAR(point.z, 0.25, 1e-12);
  EXPECT_NEAR(du.Norm(), 2, 1e-12);
  EXPECT_FALSE(whole.EvalGlobal({7, 0.5}, &point));
  EXPECT_FALSE(holed.EvalGlobal({4, 0.5}, &point));
  factory->Release();
}

}  // namespace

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

}  // namespace

/*
 * Checks the curvature operator on curves whose largest curvature is known in closed form,
 * comparing both the value and the parameter where it lies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelMaxCurveCurvature.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

struct CurvatureCase {
  const char* name;
  // A builder rather than a curve, since the table is filled before the loop makes each case's
  // factory.
  std::function<KelCurve*(KelGeoFactory*)> curve;
  KelCrvLimits limits;
  double max, param;
};

TEST(KelMaxCurveCurvature, FindsTheLargestCurvatureAndWhereItLies) {
  const CurvatureCase cases[] = {
      {"segment", [](KelGeoFactory* f) { return f->CreateLine({0, 0, 0}, {4, 0, 0}); }, {0, 4}, 0, 0},
      {"circle: the lowest parameter",
       [](KelGeoFactory* f) { return f->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, KelPI); },
       {0.5, 2}, 0.5, 0.5},
      // x = 3 cos t, y = sin t: curvature 3 / (9 sin^2 t + cos^2 t)^1.5, largest (3) at t = 0 and pi.
      {"ellipse: the ends of its major axis",
       [](KelGeoFactory* f) { return f->CreateEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, 0, 2 * KelPI); },
       {1, 4}, 3, KelPI},
      {"p-line round a cylinder",
       [](KelGeoFactory* f) {
         // V stays at 1 while U makes half a turn of radius 2: curvature is 1 / 2 throughout, so
         // the lowest parameter is expected.
         return f->CreatePLine(f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2), {0, 1}, {KelPI, 1});
       },
       {0, KelPI}, 0.5, 0},
  };
  for (const CurvatureCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelMaxCurveCurvature* op = KelCreateMaxCurveCurvature(factory, nullptr, c.curve(factory), c.limits, 0);
    EXPECT_EQ(op->Run(), 0);
    EXPECT_NEAR(op->GetMaxCurvature(), c.max, 1e-9) << c.name;
    // Looser than the value, which is flat at a smooth maximum: on the ellipse a parameter off by
    // 1e-6 changes it by about 4e-11.
    EXPECT_NEAR(op->GetParam().GetParam(), c.param, 1e-6) << c.name;
    op->Remove();
    factory->Release();
  }
}

}  // namespace

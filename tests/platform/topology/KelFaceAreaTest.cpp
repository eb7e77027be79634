#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelNurbsSurface.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopSkinOperator.h"

namespace {

// A face's comparison of its area with a bound gives what the full measure gives, on every
// surface whose area it takes in closed form (the loop's sides, its seams and its pole
// passages all in the integral) and on those it leaves to the measure: far from the bound
// and next to it, on either side; a bound of 0 or below is left to the measure too.
TEST(KelFace, TellsWhetherItsAreaIsAtMostABoundAsItsMeasureDoes) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  const double t = 2 * KelPI, r = 2.0, h = 3.0, slant = std::hypot(r, h);
  const KelSurLimits square(0, 2, 0, 3), band(0, t, 0, h), patch(0.5, 2.0, -1, 1), lateral(0, t, 0, slant),
      frustum(0, t, 0.5, 2), acrossApex(0, t, -1, 1), wholeSphere(0, t, -KelPI / 2, KelPI / 2),
      cap(0, t, 0.3, KelPI / 2), zone(1, 2.5, -0.4, 0.9), wholeTorus(0, t, 0, t), unit(0, 1, 0, 1);
  const std::vector<KelMathPoint> poles = {{0, 0, 0}, {0, 2, 1}, {3, 0, 0}, {3, 2, -1}};
  const struct {
    const char* name;
    KelSurface* surface;
    const KelSurLimits* limits;
    double area;  // in closed form
  } cases[] = {
      {"plane", factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), &square, 6.0},
      {"cylinder band, its seam twice", factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &band, t * r * h},
      {"cylinder patch", factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &patch, 1.5 * r * 2},
      {"cone to its apex", factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, std::atan2(r, h)), &lateral,
       KelPI * r * slant},
      {"cone frustum", factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.3), &frustum,
       t * (1.0 * 1.5 + std::sin(0.3) * (4 - 0.25) / 2)},
      {"cone across its apex", factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.0, 0.3), &acrossApex,
       t * std::sin(0.3)},
      {"whole sphere, two poles", factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &wholeSphere,
       4 * KelPI * r * r},
      {"sphere cap, one pole", factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r), &cap,
       t * r * r * (1 - std::sin(0.3))},
      {"sphere zone patch", factory->CreateSphere({1, 2, 3}, {1, 1, 0}, {0, 0, 1}, r), &zone,
       1.5 * r * r * (std::sin(0.9) + std::sin(0.4))},
      {"whole torus", factory->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r, 0.5), &wholeTorus,
       4 * KelPI * KelPI * r * 0.5},
      {"B-spline patch", factory->CreateNurbsSurface(1, 1, 2, 2, poles, {}, {0, 1}, {2, 2}, {0, 1}, {2, 2}), &unit, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelTopSkinOperator* skin = KelCreateTopSkin(factory, nullptr, c.surface, c.limits);
    skin->SetFreezeMode(0);
    skin->Run();
    const KelFace* face = skin->GetShell()->GetFace(1);
    KelError* error = GevTkCompatCtx([&] {
      const double area = face->GetArea();
      if (c.area > 0) {
        EXPECT_NEAR(area, c.area, 1e-6 * c.area);
      }
      for (double factor : {0.2, 0.6, 0.99, 0.999999, 1.000001, 1.01, 1.8, 5.0}) {
        const double bound = factor * area;
        EXPECT_EQ(face->IsAreaAtMost(bound), area <= bound) << "bound " << factor << " times the area";
      }
      for (double bound : {0.0, -1.0}) EXPECT_EQ(face->IsAreaAtMost(bound), area <= bound) << "bound " << bound;
    });
    EXPECT_EQ(error, nullptr) << (error ? error->GetMsgId() : "");
    if (error) error->Flush();
    skin->Remove();
  }
  factory->Release();
}

}  // namespace

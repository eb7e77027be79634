#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KelGeoFactory.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPCurveConverter.h"
#include "KelM2TuvSurfConverter.h"
#include "KelMMMPCurveConverter.h"
#include "KelMMMSurfConverter.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

namespace {

// A surface converter of a plane with a p-curve converter on it, ready to convert.
struct PlaneWithPCurve {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelMMMSurfConverter msurface{nullptr, 1};
  KelMMMPCurveConverter mpcurve{nullptr, 2, &msurface};
  KelTestBinder binder;
  KelM2TuvSurfConverter* surface = nullptr;
  KelM2TuvPCurveConverter* pcurve = nullptr;

  PlaneWithPCurve() {
    msurface.SetSurface(plane);
    surface = binder.Bind<KelM2TuvSurfConverter>(msurface, 1);
    pcurve = binder.Bind<KelM2TuvPCurveConverter>(mpcurve, 2, surface);
  }
  void ConvertSurface() {
    KelListPtrKelSurface pieces;
    int nu = 0, nv = 0;
    short orientation = 0;
    surface->MakeC2(pieces, nu, nv, orientation);
  }
};

}  // namespace

// The p-curve built on the converter's surface comes onto the surface's C2 pieces: a p-line
// stands for itself, a NURBS p-curve with a C1 knot gives its two C2 pieces on the plane.
TEST(KelM2TuvPCurveConverter, TheBuiltPCurveComesOntoThePieces) {
  struct Case {
    const char* name;
    std::function<KelPCurve*(KelGeoFactory*, KelSurface*)> make;
    int pieces;
  };
  const Case cases[] = {
      {"p-line", [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {0, 0}, {1, 2}); }, 1},
      {"NURBS p-curve with a C1 knot",
       [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
         return f->CreatePNurbs(s, 3, {{0, 0}, {0.4, 1}, {0.8, 0}, {1.2, 1}, {1.6, 0}, {2, 1}}, {}, {0, 1, 2},
                                {4, 2, 4});
       },
       2},
  };
  for (const Case& c : cases) {
    PlaneWithPCurve model;
    KelPCurve* built = c.make(model.factory.factory, model.plane);
    model.mpcurve.SetPCurve(built);
    model.mpcurve.SetOrientation(-1);
    model.ConvertSurface();
    KelListPtrKelPCurve pcurves;
    int orientation = 0;
    model.pcurve->MakeC2(pcurves, orientation);
    ASSERT_EQ(pcurves.Size(), c.pieces) << c.name;
    EXPECT_EQ(orientation, -1) << c.name;
    for (int i = 1; i <= pcurves.Size(); ++i) {
      KelPCurve* piece = pcurves[i];
      EXPECT_EQ(piece->GetSurface(), model.plane) << c.name;
      EXPECT_EQ(piece == built, c.pieces == 1) << c.name;
      const double start = piece->GetStartParam().GetParam(), end = piece->GetEndParam().GetParam();
      for (double s : {0.0, 0.5, 1.0}) {
        const KelCrvParam t(start + s * (end - start));
        const KelSurParam a = piece->EvalSurParam(t), b = built->EvalSurParam(t);
        EXPECT_NEAR(std::hypot(a.GetParamU() - b.GetParamU(), a.GetParamV() - b.GetParamV()), 0, 1e-9) << c.name;
      }
    }
  }
}

TEST(KelM2TuvPCurveConverter, NoPCurveIsAMiscError) {
  struct Case {
    const char* name;
    bool onOtherSurface;
    bool withSurfaceConverter;
  };
  const Case cases[] = {{"p-curve on another surface", true, true}, {"no surface converter", false, false}};
  for (const Case& c : cases) {
    PlaneWithPCurve model;
    KelSurface* other = model.factory->CreatePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    model.mpcurve.SetPCurve(model.factory->CreatePLine(c.onOtherSurface ? other : model.plane, {0, 0}, {1, 0}));
    model.ConvertSurface();
    if (!c.withSurfaceConverter) model.pcurve->SetSurfaceConverter(nullptr);
    KelListPtrKelPCurve pcurves;
    int orientation = 0;
    EXPECT_EQ(ThrownKey([&] { model.pcurve->MakeC2(pcurves, orientation); }), "MiscErrorERR_300") << c.name;
    EXPECT_EQ(pcurves.Size(), 0) << c.name;
  }
}

// On a NURBS surface the p-curve comes onto the NURBS pieces, which keep the surface's
// parametrisation: a p-line or a circular arc crossing the knot is cut there into one p-curve
// per piece; on a surface of one piece any p-curve is carried over; a p-line off the surface
// has no piece.
TEST(KelM2TuvPCurveConverter, ThePCurveComesOntoTheNurbsPieces) {
  struct Case {
    const char* name;
    bool c1Knot;
    std::function<KelPCurve*(KelGeoFactory*, KelSurface*)> make;
    std::vector<std::pair<double, double>> spans;  // along u, per piece
    double radius = 0;  // of a circular arc centred at (1, 0.1), whose pieces stay on it
  };
  // The arc of radius 0.4 from 30 to 150 degrees, one rational quadratic segment.
  const double c30 = 0.4 * std::cos(M_PI / 6);
  auto arc = [c30](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
    return f->CreatePNurbs(s, 2, {{1 + c30, 0.3}, {1, 0.9}, {1 - c30, 0.3}}, {1, 0.5, 1}, {0, 1}, {3, 3});
  };
  const Case cases[] = {
      {"p-line across the knot", true,
       [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {0.5, 0.2}, {1.5, 0.8}); },
       {{0.5, 1.0}, {1.0, 1.5}}},
      {"circular arc across the knot", true, arc, {{1 + c30, 1.0}, {1.0, 1 - c30}}, 0.4},
      {"p-line on one side", true,
       [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {1.9, 0.2}, {1.1, 0.8}); },
       {{1.9, 1.1}}},
      {"NURBS p-curve on a surface of one piece", false,
       [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* {
         return f->CreatePNurbs(s, 2, {{0.1, 0.1}, {0.5, 0.9}, {0.9, 0.2}}, {}, {0, 1}, {3, 3});
       },
       {{0.1, 0.9}}},
      {"p-line off the surface", true,
       [](KelGeoFactory* f, KelSurface* s) -> KelPCurve* { return f->CreatePLine(s, {2.5, 0.2}, {3.0, 0.8}); }, {}},
  };
  for (const Case& c : cases) {
    KelTestFactory factory;
    KelSurface* nurbs = CubicNurbsSurface(factory.factory, c.c1Knot);
    KelMMMSurfConverter msurface(nullptr, 1);
    msurface.SetSurface(nurbs);
    KelMMMPCurveConverter mpcurve(nullptr, 2, &msurface);
    KelPCurve* built = c.make(factory.factory, nurbs);
    mpcurve.SetPCurve(built);
    KelTestBinder binder;
    auto* surface = binder.Bind<KelM2TuvSurfConverter>(msurface, 1);
    auto* pcurve = binder.Bind<KelM2TuvPCurveConverter>(mpcurve, 2, surface);
    KelListPtrKelSurface pieces;
    int nu = 0, nv = 0;
    short surfaceOrientation = 0;
    surface->MakeC2(pieces, nu, nv, surfaceOrientation);
    KelListPtrKelPCurve pcurves;
    int orientation = 0;
    const std::string key = ThrownKey([&] { pcurve->MakeC2(pcurves, orientation); });
    if (c.spans.empty()) {
      EXPECT_EQ(key, "MiscErrorERR_300") << c.name;
      continue;
    }
    ASSERT_EQ(key, "") << c.name;
    ASSERT_EQ(pcurves.Size(), static_cast<int>(c.spans.size())) << c.name;
    for (int i = 1; i <= pcurves.Size(); ++i) {
      KelPCurve* piece = pcurves[i];
      EXPECT_NE(piece->GetSurface(), nurbs) << c.name;
      EXPECT_GE(pieces.Locate(piece->GetSurface()), 1) << c.name;
      const double start = piece->GetStartParam().GetParam(), end = piece->GetEndParam().GetParam();
      EXPECT_NEAR(piece->EvalSurParam(piece->GetStartParam()).GetParamU(), c.spans[i - 1].first, 1e-9) << c.name;
      EXPECT_NEAR(piece->EvalSurParam(piece->GetEndParam()).GetParamU(), c.spans[i - 1].second, 1e-9) << c.name;
      // The same points in space as the p-curve on the surface it was given on.
      for (double s : {0.0, 0.3, 1.0}) {
        const KelSurParam uv = piece->EvalSurParam(KelCrvParam(start + s * (end - start)));
        const KelMathPoint a = piece->EvalPoint(KelCrvParam(start + s * (end - start))), b = nurbs->EvalPoint(uv);
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 0, 1e-9) << c.name;
        if (c.radius > 0) {
          EXPECT_NEAR(std::hypot(uv.GetParamU() - 1, uv.GetParamV() - 0.1), c.radius, 1e-9) << c.name;
        }
      }
    }
  }
}

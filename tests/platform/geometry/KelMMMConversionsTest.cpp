#include <gtest/gtest.h>

#include <vector>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoTestTools.h"
#include "KelMMMCurve.h"
#include "KelMMMPCurve.h"
#include "KelMMMSurface.h"
#include "KelNurbsSurface.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

// The M objects' own conversions, called directly: they need no engine of the module.
namespace {

KelBasicCurve* CubicWithABreak(KelGeoFactory* f) {
  return f->CreateNurbsCurve(3, {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 1}, {4, -1, 0}, {5, 0, 2}, {6, 1, 1}}, {},
                             {0, 1, 2, 3}, {4, 2, 1, 4});
}

// A bilinear NURBS surface with one interior U knot, bent there: two C2 pieces along U.
KelNurbsSurface* BentSurface(KelGeoFactory* f) {
  return f->CreateNurbsSurface(1, 1, 3, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}}, {},
                               {0, 1, 2}, {2, 1, 2}, {0, 1}, {2, 2});
}

TEST(KelMMMCurveConversion, MakeC2CutsNurbsAndKeepsTheRest) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelBasicCurve* line = factory->CreateLine({6, 1, 1}, {7, 1, 1});
  KelMMMCurve curve(nullptr, 1);
  curve.AddCurve(CubicWithABreak(factory));
  curve.AddCurve(line);
  curve.SetOrientation(-1);
  KelListPtrKelCurve c2;
  short ori = 0;
  curve.MakeC2(c2, ori);
  ASSERT_EQ(c2.Size(), 3);
  EXPECT_EQ(ori, -1);
  EXPECT_EQ(c2[3], line);
  EXPECT_NEAR(c2[1]->GetEndParam().GetParam(), 1, 1e-12);
  factory->Release();
}

TEST(KelMMMPCurveConversion, MakeC2CutsOnTheSameSurface) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelMMMPCurve pcurve(nullptr, 2);
  pcurve.AddPCurve(factory->CreatePNurbs(plane, 2, {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {}, {0, 1, 2}, {3, 1, 3}));
  KelListPtrKelPCurve c2;
  int ori = 0;
  pcurve.MakeC2(c2, ori);
  ASSERT_EQ(c2.Size(), 2);
  EXPECT_EQ(ori, 1);
  EXPECT_EQ(c2[2]->GetSurface(), plane);
  factory->Release();
}

// The grid of pieces follows the grid held, u outer; pieces that make no grid are refused.
TEST(KelMMMSurfaceConversion, MakeC2GivesTheGridOfPieces) {
  struct Case {
    const char* name;
    bool bentFirst;
    int nu, nv;            // the grid held
    int c2nu, c2nv;        // the grid made; 0 for a refusal
  };
  const Case cases[] = {{"one plane", false, 1, 1, 1, 1},
                        {"one bent NURBS", true, 1, 1, 2, 1},
                        {"bent NURBS then a plane along u", true, 2, 1, 3, 1},
                        {"bent NURBS then a plane along v", true, 1, 2, 0, 0}};
  for (const Case& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelListPtrKelSurface held;
    for (int k = 0; k < c.nu * c.nv; ++k)
      held.Append(k == 0 && c.bentFirst ? static_cast<KelSurface*>(BentSurface(factory))
                                        : factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    KelMMMSurface surface(nullptr, 3);
    surface.SetSurfaces(held, c.nu, c.nv);
    KelListPtrKelSurface c2;
    int nu = 0, nv = 0;
    short ori = 0;
    int error = ThrownErrorId([&] { surface.MakeC2(c2, nu, nv, ori); });
    if (!c.c2nu) {
      EXPECT_EQ(error, KelGeometricError::InvalidRequestId) << c.name;
    } else {
      EXPECT_EQ(error, 0) << c.name;
      EXPECT_EQ(nu, c.c2nu) << c.name;
      EXPECT_EQ(nv, c.c2nv) << c.name;
      EXPECT_EQ(c2.Size(), nu * nv) << c.name;
      EXPECT_EQ(ori, 1) << c.name;
      if (c.nu * c.nv > 1) {
        EXPECT_EQ(c2[c2.Size()], held[held.Size()]) << c.name;
      }
    }
    factory->Release();
  }
}

// A NURBS surface without break is C2 already: it is its own piece, so that the p-curves
// drawn on it lie on the grid; a bent one is cut into new pieces.
TEST(KelMMMSurfaceConversion, ANurbsSurfaceWithoutBreakIsItsOwnPiece) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* flat = factory->CreateNurbsSurface(1, 1, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {},
                                                 {0, 1}, {2, 2}, {0, 1}, {2, 2});
  KelSurface* bent = BentSurface(factory);
  for (KelSurface* held : {flat, bent}) {
    KelMMMSurface surface(nullptr, 3);
    surface.SetSurface(held);
    KelListPtrKelSurface c2;
    int nu = 0, nv = 0;
    short ori = 0;
    ASSERT_EQ(ThrownErrorId([&] { surface.MakeC2(c2, nu, nv, ori); }), 0);
    ASSERT_EQ(c2.Size(), nu * nv);
    if (held == flat) {
      EXPECT_EQ(nu * nv, 1);
      EXPECT_EQ(c2[1], flat);
    } else {
      EXPECT_EQ(nu, 2);
      EXPECT_NE(c2[1], bent);
    }
  }
  factory->Release();
}

// Grid sizes whose product overflows int are no grid of the surfaces held, even where the
// product would wrap onto their number (641 x 6700417 = 2^32 + 1).
TEST(KelMMMSurfaceConversion, MakeC2RefusesAGridBeyondInt) {
  const struct {
    int nu, nv;
  } cases[] = {{641, 6700417}, {6700417, 641}, {65536, 65536}, {2147483647, 2147483647}};
  KelGeoFactory* factory = new KelGeoFactory();
  KelListPtrKelSurface held;
  held.Append(factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  for (const auto& c : cases) {
    KelMMMSurface surface(nullptr, 3);
    surface.SetSurfaces(held, c.nu, c.nv);
    KelListPtrKelSurface c2;
    int nu = 0, nv = 0;
    short ori = 0;
    EXPECT_EQ(ThrownErrorId([&] { surface.MakeC2(c2, nu, nv, ori); }), KelGeometricError::InvalidRequestId)
        << c.nu << " x " << c.nv;
    EXPECT_EQ(c2.Size(), 0) << c.nu << " x " << c.nv;
  }
  factory->Release();
}

}  // namespace

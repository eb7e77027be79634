#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelMMMSurface.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// The grid of an M surface as a translator gives it, converted and given its patches, then
// its closure flags.
struct Grid {
  KelTestFactory factory;
  KelM2TuvEngine engine{factory.factory, 1e-3, 1e-2};
  KelMMMSurface msurface{nullptr, 1};
  KelTestBinder binder{&engine};
  KelM2TuvSurface* surface = nullptr;

  void Make(const std::vector<KelSurface*>& pieces, int nu, int nv) {
    KelListPtrKelSurface list;
    for (KelSurface* piece : pieces) list.Append(piece);
    msurface.SetSurfaces(list, nu, nv);
    surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
    KelListPtrKelSurface converted;
    surface->GetAvailableGeometry(converted);
    surface->MakePatch();
    surface->SetSurfacesRevolution();
  }
  KelM2TuvPatch* Patch(int k) const { return surface->GetPatchService()->GetPatchFromIndex(k); }
};

KelSurface* Cylinder(KelGeoFactory* f, double highU) {
  const KelSurLimits limits(0, highU, 0, 1);
  return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
}

// A NURBS tube along X from x0, of one C2 piece: linear in U over [x0, x0 + 1], in V a cubic
// about the X axis that closes back on its start (closed, not periodic), or half of it.
KelSurface* Tube(KelGeoFactory* f, double x0, bool closed) {
  const std::vector<std::pair<double, double>> round = {{1, 0}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {1, 0}};
  const std::vector<std::pair<double, double>> half = {{1, 0}, {1, 1}, {-1, 1}, {-1, 0}};
  const auto& yz = closed ? round : half;
  std::vector<KelMathPoint> poles;
  for (double x : {x0, x0 + 1})
    for (const auto& [y, z] : yz) poles.push_back({x, y, z});
  const int count = static_cast<int>(yz.size());
  if (closed) return f->CreateNurbsSurface(1, 3, 2, count, poles, {}, {0, 1}, {2, 2}, {0, 1, 2, 3}, {4, 1, 1, 4});
  return f->CreateNurbsSurface(1, 3, 2, count, poles, {}, {0, 1}, {2, 2}, {0, 1}, {4, 4});
}

TEST(KelM2TuvSurface, ClosureFlagsOfOnePieceSurfaces) {
  struct Case {
    const char* name;
    std::function<KelSurface*(KelGeoFactory*)> make;
    short flagU, flagV;
  } cases[] = {
      {"full cylinder", [](KelGeoFactory* f) { return Cylinder(f, 2 * KelPI); }, 0, 1},
      {"half cylinder", [](KelGeoFactory* f) { return Cylinder(f, KelPI); }, 0, 0},
      {"tube closed along V", [](KelGeoFactory* f) { return Tube(f, 0, true); }, 1, 0},
      // Each side of a torus goes once around a period and ends where it starts: a whole
      // circle over the opposite one, closed both ways.
      {"torus",
       [](KelGeoFactory* f) {
         const KelSurLimits limits(0, 2 * KelPI, 0, 2 * KelPI);
         return f->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0.5, &limits);
       },
       1, 1},
      // The sides of a sphere's poles are degenerated: it closes along U only.
      {"sphere",
       [](KelGeoFactory* f) {
         const KelSurLimits limits(0, 2 * KelPI, -KelPI / 2, KelPI / 2);
         return f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
       },
       0, 1},
      // Its long sides lie within the tolerance of each other, but it makes no loop.
      {"sliver",
       [](KelGeoFactory* f) {
         const KelSurLimits limits(0, 1, 0, 5e-4);
         return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
       },
       0, 0},
  };
  for (const Case& c : cases) {
    Grid grid;
    grid.Make({c.make(grid.factory.factory)}, 1, 1);
    EXPECT_EQ(grid.surface->IsConfusedU(0), c.flagU) << c.name;
    EXPECT_EQ(grid.surface->IsConfusedV(0), c.flagV) << c.name;
    EXPECT_EQ(grid.surface->IsPeriodicAlong(1), c.flagV == 1) << c.name;
    EXPECT_EQ(grid.surface->IsPeriodicAlong(2), c.flagU == 1) << c.name;
    KelM2TuvPatch* patch = grid.Patch(0);
    EXPECT_EQ(patch->IsSideOnSeam(3), c.flagV == 1) << c.name;
    EXPECT_EQ(patch->IsSideOnSeam(1), c.flagV == 1) << c.name;
    EXPECT_EQ(patch->IsSideOnSeam(0), c.flagU == 1) << c.name;
    EXPECT_EQ(patch->IsSideOnSeam(2), c.flagU == 1) << c.name;
  }
}

// Three tubes along U: the first a half tube, the two others whole.
TEST(KelM2TuvSurface, EveryRowMustCloseForTheSurfaceToBePeriodic) {
  Grid grid;
  KelGeoFactory* f = grid.factory.factory;
  grid.Make({Tube(f, 0, false), Tube(f, 1, true), Tube(f, 2, true)}, 3, 1);
  EXPECT_EQ(grid.surface->IsConfusedU(0), 0);
  EXPECT_EQ(grid.surface->IsConfusedU(1), 1);
  EXPECT_EQ(grid.surface->IsConfusedU(2), 1);
  EXPECT_FALSE(grid.surface->IsPeriodicAlong(2));
  EXPECT_TRUE(grid.Patch(1)->IsSideOnSeam(0));
  EXPECT_FALSE(grid.Patch(0)->IsSideOnSeam(0));
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelMMMSurface.h"
#include "KelNurbsGridFixture.h"

namespace {

// A face on an nu x nv grid of unit pieces (piece (i, j) over [i, i + 1] x [j, j + 1]), with its
// patches made as the patch level makes them.
struct GridFace {
  KelGeoFactory* factory = new KelGeoFactory();
  KelCubeModel cube{factory};
  KelM2TuvEngine* engine = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv())->GetEngine();
  KelNurbsGrid grid;
  KelMMMSurface msurface{cube.engine.get(), 900};
  KelM2TuvSurface surface{engine, &msurface, 900};
  KelM2TuvFace face{engine, nullptr, 800};
  KelM2TuvLoop loop{engine, &face, nullptr, 801};
  GridFace(int nu, int nv, const KelNurbsGrid::Map& map = KelNurbsGrid::Flat) : grid(factory, nu, nv, map) {
    msurface.SetSurfaces(grid.pieces, nu, nv);
    face.AddLoop(&loop, 0);
    face.SetSurface(&surface, 1);
    face.L0MakeC2Surface();
    face.L1MakePatch();
  }
  ~GridFace() { factory->Release(); }
  KelM2TuvPatchParam At(double u, double v) {
    KelM2TuvPatch* patch = surface.GetPatchService()->GetPatchFromCoord(static_cast<int>(u), static_cast<int>(v));
    return KelM2TuvPatchParam(patch, {u, v});
  }
  int Index(const KelM2TuvSurfaceSkip* skip) const { return skip->GetPatchIndex(); }
};

}  // namespace

TEST(KelM2TuvSurfaceSkip, NeighbouringPatchesGiveNone) {
  GridFace g(3, 3);
  KelListPtrKelM2TuvSurfaceSkip skips;
  KelM2TuvSurfaceSkip::AddSkipsBetween(&g.face, g.At(0.5, 0.5), g.At(1.5, 0.5), skips);
  KelM2TuvSurfaceSkip::AddSkipsBetween(&g.face, g.At(0.5, 0.5), g.At(0.7, 0.2), skips);
  EXPECT_EQ(skips.Size(), 0);
  KelM2TuvSurfaceSkip::AddSkipsBetween(nullptr, g.At(0.5, 0.5), g.At(2.5, 0.5), skips);
  EXPECT_EQ(skips.Size(), 0);
}

// From patch (0, 0) to patch (0, 3) along V: patches (0, 1) and (0, 2) are crossed over their
// whole V range, at the U of the segment there.
TEST(KelM2TuvSurfaceSkip, ARowOfCrossedPatches) {
  GridFace g(1, 4);
  KelListPtrKelM2TuvSurfaceSkip skips;
  KelM2TuvSurfaceSkip::AddSkipsBetween(&g.face, g.At(0.2, 0.5), g.At(0.8, 3.5), skips);
  ASSERT_EQ(skips.Size(), 2);
  const struct {
    int index;
    double v0, v1;
  } expected[] = {{1, 1, 2}, {2, 2, 3}};
  for (int k = 0; k < 2; ++k) {
    KelM2TuvPatchParam a, b;
    skips[k + 1]->GetParams(a, b);
    EXPECT_EQ(skips[k + 1]->GetPatchIndex(), expected[k].index);
    EXPECT_EQ(a.GetPatch(), g.surface.GetPatchService()->GetPatchFromIndex(expected[k].index));
    EXPECT_EQ(a.GetPosition().GetWord(), KelM2TuvPatchPosition::GivenSides);
    EXPECT_DOUBLE_EQ(a.GetSurParamRaw().GetParamV(), expected[k].v0);
    EXPECT_DOUBLE_EQ(b.GetSurParamRaw().GetParamV(), expected[k].v1);
    // u = 0.2 + (v - 0.5) x 0.6 / 3
    EXPECT_NEAR(a.GetSurParamRaw().GetParamU(), 0.2 + (expected[k].v0 - 0.5) * 0.2, 1e-12);
    EXPECT_NEAR(b.GetSurParamRaw().GetParamU(), 0.2 + (expected[k].v1 - 0.5) * 0.2, 1e-12);
  }
}

// Through the grid corners (1, 1) and (2, 2): only the middle patch lies between.
TEST(KelM2TuvSurfaceSkip, TheDiagonalThroughTheCornersCrossesOnlyTheMiddle) {
  GridFace g(3, 3);
  KelListPtrKelM2TuvSurfaceSkip skips;
  KelM2TuvSurfaceSkip::AddSkipsBetween(&g.face, g.At(0.5, 0.5), g.At(2.5, 2.5), skips);
  ASSERT_EQ(skips.Size(), 1);
  EXPECT_EQ(skips[1]->GetPatchIndex(), 4);
  KelM2TuvPatchParam a, b;
  skips[1]->GetParams(a, b);
  EXPECT_DOUBLE_EQ(a.GetSurParamRaw().GetParamU(), 1);
  EXPECT_DOUBLE_EQ(a.GetSurParamRaw().GetParamV(), 1);
  EXPECT_DOUBLE_EQ(b.GetSurParamRaw().GetParamU(), 2);
  EXPECT_DOUBLE_EQ(b.GetSurParamRaw().GetParamV(), 2);
  // Two gaps over the same patch give two skips: the list is not searched.
  KelM2TuvSurfaceSkip::AddSkipsBetween(&g.face, g.At(2.5, 2.5), g.At(0.5, 0.5), skips);
  EXPECT_EQ(skips.Size(), 2);
  EXPECT_EQ(skips[2]->GetPatchIndex(), 4);
}

TEST(KelM2TuvSurfaceSkip, CandidateFaces) {
  EXPECT_FALSE(KelM2TuvSurfaceSkip::IsFaceCandidate(nullptr));
  GridFace open(3, 1);
  EXPECT_TRUE(KelM2TuvSurfaceSkip::IsFaceCandidate(&open.face));
  GridFace small(2, 2);
  EXPECT_FALSE(KelM2TuvSurfaceSkip::IsFaceCandidate(&small.face));
  // Three pieces around a prism, whose first and last sides along U meet: closed in U.
  GridFace closed(1, 3, [](double u, double v) {
    const double a = 2 * M_PI * v / 3;
    return KelMathPoint(std::cos(a), std::sin(a), u);
  });
  ASSERT_TRUE(closed.face.IsSurfaceClosedOn(KelIsoParamU));
  EXPECT_FALSE(KelM2TuvSurfaceSkip::IsFaceCandidate(&closed.face));
}

/*
 * Checks the helpers that work on one side of a patch: its two ends, the p-line along it, its
 * measures and the loop tests built on them. A last test covers the projection of a point on a
 * surface. The patches lie directly on planes, cylinders and spheres, so the expected numbers
 * follow from the limits and the radius. Sides are numbered counterclockwise from low V: 0 is low
 * V, 1 high U, 2 high V and 3 low U, with the position bits 8, 4, 2 and 1.
 */
#include <memory>

#include "KelCartesianPoint.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvProjectionGeomTool.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelTopData.h"

namespace {

// A band of radius 1 and height 1, with the angle along U and the height along V. With the default
// limit it closes on itself along U only.
KelSurface* Cylinder(KelGeoFactory* f, double highU = 2 * KelPI) {
  const KelSurLimits limits(0, highU, 0, 1);
  return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, &limits);
}

}  // namespace

TEST(KelM2TuvPatchUtility, SideEndsRunCounterclockwise) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  // The four limits all differ, so swapped parameters or swapped ends cannot pass unnoticed.
  const KelSurLimits limits(1, 3, 2, 5);
  KelM2TuvPatch patch(nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr);
  // The second end of each side is the first end of the next. A corner's word adds the bits of its
  // two sides: (3, 2) lies on sides 0 and 1, so 8 + 4 = 12.
  const struct {
    int side;
    double u1, v1, u2, v2;
    uint16_t position1, position2;
  } cases[] = {{0, 1, 2, 3, 2, 9, 12}, {1, 3, 2, 3, 5, 12, 6}, {2, 3, 5, 1, 5, 6, 3}, {3, 1, 5, 1, 2, 3, 9}};
  for (const auto& c : cases) {
    KelM2TuvPatchParam first, second;
    KelM2TuvPatchUtility::GetSideEnds(&patch, c.side, first, second);
    EXPECT_DOUBLE_EQ(first.GetSurParam().GetParamU(), c.u1) << c.side;
    EXPECT_DOUBLE_EQ(first.GetSurParam().GetParamV(), c.v1) << c.side;
    EXPECT_DOUBLE_EQ(second.GetSurParam().GetParamU(), c.u2) << c.side;
    EXPECT_DOUBLE_EQ(second.GetSurParam().GetParamV(), c.v2) << c.side;
    EXPECT_EQ(first.GetPosition().GetWord(), c.position1) << c.side;
    EXPECT_EQ(second.GetPosition().GetWord(), c.position2) << c.side;
    // The p-line must run the same way as the side, from its first end to its second.
    KelPLine* line = KelM2TuvPatchUtility::CreateSidePLine(&patch, c.side);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->GetStartSurParam().IsEqual(first.GetSurParam()));
    EXPECT_TRUE(line->GetEndSurParam().IsEqual(second.GetSurParam()));
  }
  // Inside and none leave the outputs alone.
  KelM2TuvPatchParam untouched;
  KelM2TuvPatchUtility::GetSideEnds(&patch, 4, untouched, untouched);
  // 64 is the word of a parameter whose position is not computed, so nothing was written.
  EXPECT_EQ(untouched.GetPosition().GetWord(), 64);

  const KelM2TuvPatchParam corner(&patch, {1, 2});
  // The last argument decides what equal ends give: null for 0, an error for 1.
  EXPECT_EQ(KelM2TuvPatchUtility::CreatePLineBetween(&patch, corner, corner, 0), nullptr);
  EXPECT_EQ(ThrownKey([&] { KelM2TuvPatchUtility::CreatePLineBetween(&patch, corner, corner, 1); }),
            "MiscErrorERR_300");
  // This patch has the same geometry and limits as the first, yet its parameters are refused: both
  // ends must belong to the patch passed in.
  KelM2TuvPatch other(nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits), 0, 0, nullptr);
  EXPECT_EQ(ThrownKey([&] { KelM2TuvPatchUtility::CreatePLineBetween(&patch, corner, KelM2TuvPatchParam(&other, {3, 5}), 0); }),
            "MiscErrorERR_300");
  EXPECT_NE(KelM2TuvPatchUtility::CreatePLineBetween(&patch, corner, KelM2TuvPatchParam(&patch, {3, 5}), 1), nullptr);
}

// A pole has no side p-line, on a whole sphere and on a quarter of one.
TEST(KelM2TuvPatchUtility, APoleSideHasNoPLine) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const KelSurLimits quarter(0, KelPI / 2, 0, KelPI / 2);
  // A null pointer stands for the whole sphere. The cast is needed because the elements of the
  // braced list must share one type. On the quarter, V still ends at the pole, which is side 2.
  for (const KelSurLimits* limits : {static_cast<const KelSurLimits*>(nullptr), &quarter}) {
    KelM2TuvPatch patch(nullptr, factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, limits), 0, 0, nullptr);
    EXPECT_TRUE(patch.IsSideDegenerated(2)) << (limits != nullptr);
    EXPECT_EQ(KelM2TuvPatchUtility::CreateSidePLine(&patch, 2), nullptr);
    // Side 1 is a meridian, a curve with real length, so it does get its p-line.
    EXPECT_NE(KelM2TuvPatchUtility::CreateSidePLine(&patch, 1), nullptr);
  }
}

TEST(KelM2TuvPatchUtility, LoopTestsTellAClosedBandFromASliver) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  KelM2TuvPatch band(nullptr, Cylinder(factory.factory), 0, 0, nullptr);
  double chord = -1;
  // These are the values of a full circle of radius 1: the point half a turn on is one diameter
  // away, 2, and the chord is 0 because the ends meet.
  EXPECT_NEAR(KelM2TuvPatchUtility::MeasureSide(&band, 0, chord, 4), 2.0, 1e-9);
  EXPECT_NEAR(chord, 0.0, 1e-9);
  EXPECT_NEAR(KelM2TuvPatchUtility::MeasureSide(&band, 1, chord, 3), 2.0, 1e-9);
  EXPECT_NEAR(chord, 0.0, 1e-9);
  EXPECT_TRUE(KelM2TuvPatchUtility::IsLoopAcross13(&band, 0.01));
  // Each flag starts at the opposite of what is expected, so both must be written.
  bool closed1 = false, closed2 = true;
  KelM2TuvPatchUtility::GetClosureG0(&band, closed1, closed2);
  EXPECT_TRUE(closed1);
  EXPECT_FALSE(closed2);

  // Every measure of a tiny patch is within the tolerance: a loop only when a half distance
  // exceeds its chord, as on a tiny full cylinder; a tiny flat patch is a sliver.
  const KelSurLimits tiny(0, 2 * KelPI, 0, 1e-3);
  // The diameter is 4e-3, below the tolerance of 0.01, but the chord is 0. The half distance
  // exceeds it, so this is a loop.
  KelM2TuvPatch ring(nullptr, factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2e-3, &tiny), 0, 0, nullptr);
  EXPECT_TRUE(KelM2TuvPatchUtility::IsLoopAcross13(&ring, 0.01));
  const KelSurLimits speck(0, 1e-3, 0, 1e-3);
  // Half way along a straight side of 1e-3 the distance is 5e-4, less than the chord of 1e-3, so
  // neither direction is a loop.
  KelM2TuvPatch flat(nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &speck), 0, 0, nullptr);
  EXPECT_FALSE(KelM2TuvPatchUtility::IsLoopAcross13(&flat, 0.01));
  EXPECT_FALSE(KelM2TuvPatchUtility::IsLoopAcross02(&flat, 0.01));
}

TEST(KelM2TuvProjectionGeomTool, ProjectsOnACylinderNearestFirst) {
  KelTestFactory factory;
  KelSoftwareConfiguration* configuration = new KelSoftwareConfiguration();
  {
    // The inner block ends the life of topData before the configuration it was built on is
    // released.
    KelTopData topData(configuration);
    const KelSurLimits limits(0, 2 * KelPI, 0, 1);
    KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, &limits);
    // The point is 3 away from the axis, so its feet on the cylinder are at x = 1, at distance 2,
    // and at x = -1, at distance 4. The nearer one must come first.
    KelCartesianPoint* point = factory->CreateCartesianPoint({3, 0, 0.5});
    int count = -1;
    KelMathPoint* points = nullptr;
    ASSERT_TRUE(KelM2TuvProjectionGeomTool::ProjectPointOnSurface(factory.factory, &topData, point, cylinder, count,
                                                                  points));
    // The caller owns the returned array and frees it with delete[]. The raw pointer stays set for
    // the next call, which needs it to be non-null.
    std::unique_ptr<KelMathPoint[]> owned(points);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(points[0].x, 1, 1e-9);
    EXPECT_NEAR(points[0].z, 0.5, 1e-9);
    EXPECT_NEAR(points[1].x, -1, 1e-9);
    EXPECT_NEAR(points[1].y, 0, 1e-9);
    // An array already handed over is never overwritten.
    int again = 7;
    EXPECT_FALSE(KelM2TuvProjectionGeomTool::ProjectPointOnSurface(factory.factory, &topData, point, cylinder, again,
                                                                   points));
    EXPECT_EQ(again, 7);
    KelMathPoint* none = nullptr;
    // Without top data the call is refused and no array is handed over, so there is nothing to
    // free.
    EXPECT_FALSE(KelM2TuvProjectionGeomTool::ProjectPointOnSurface(factory.factory, nullptr, point, cylinder, again, none));
    EXPECT_EQ(none, nullptr);
  }
  configuration->Release();
}

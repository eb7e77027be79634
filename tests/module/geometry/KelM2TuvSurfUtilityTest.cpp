#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// A unit plane patch [0, 1] x [0, 1] of a face, on an engine of resolution 0.001.
struct PlaneBench {
  KelTestFactory factory;
  KelM2TuvEngine engine{factory.factory, 1e-3, 1e-2};
  KelM2TuvFace face{&engine, nullptr, 1};
  KelSurface* plane = [this] {
    const KelSurLimits unit(0, 1, 0, 1);
    return factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &unit);
  }();
  KelM2TuvPatch patch{&engine, plane, 0, 0, nullptr};
  KelM2TuvSurfUtility* utility = GetGlobalKelM2TuvSurfaceUtility();
  KelPLine* Line(double u0, double v0, double u1, double v1) { return factory->CreatePLine(plane, {u0, v0}, {u1, v1}); }
};

}  // namespace

TEST(KelM2TuvSurfUtility, SideOfAPCurveByResolution) {
  PlaneBench bench;
  ASSERT_NE(bench.utility, nullptr);
  const struct {
    double u0, v0, u1, v1;
    int side;
  } cases[] = {
      {0.0005, 0.1, 0.0005, 0.9, 3},  // a thin band along V at low U
      {0.9995, 0.1, 0.9995, 0.9, 1},
      {0.1, 0.0005, 0.9, 0.0005, 0},
      {0.1, 0.9995, 0.9, 0.9995, 2},
      {0.5, 0.1, 0.5, 0.9, 4},        // along V, far from both sides
      {0.0, 0.0, 0.5, 0.5, 4},        // as wide in U as in V
  };
  for (const auto& c : cases)
    EXPECT_EQ(bench.utility->GetSidePCurveConfusionDegen(&bench.face, &bench.patch, bench.Line(c.u0, c.v0, c.u1, c.v1),
                                                         -1.0),
              c.side)
        << c.u0 << "," << c.v0 << " " << c.u1 << "," << c.v1;
}

// A p-curve near a side is found within three rounds of growing resolution, and then is that
// side only when it lies on the side's boundary within the tolerance.
TEST(KelM2TuvSurfUtility, SideConfusedWithAPCurve) {
  PlaneBench bench;
  KelPLine* near = bench.Line(0.1, 0.005, 0.9, 0.005);
  EXPECT_EQ(bench.utility->ComputeConfusedSidePCurveDegen(&bench.face, &bench.patch, near, 0.01), 0);
  EXPECT_EQ(bench.utility->ComputeConfusedSidePCurveDegen(&bench.face, &bench.patch, near, 0.001), 4);
  KelPLine* middle = bench.Line(0.1, 0.5, 0.9, 0.5);
  EXPECT_EQ(bench.utility->ComputeConfusedSidePCurveDegen(&bench.face, &bench.patch, middle, 0.01), 4);
}

TEST(KelM2TuvSurfUtility, NearestSideAndAttraction) {
  PlaneBench bench;
  const struct {
    double u, v;
    int side;
    double au, av;
  } cases[] = {
      {0.5, 0.0005, 0, 0.5, 0},  // within the resolution of side 0
      {0.3, 0.5, 3, 0, 0.5},     // inside: the nearest boundary in space
      {0.5, 0.8, 2, 0.5, 1},
      {0.5, 0.5, 0, 0.5, 0},     // equally near all four: the first
  };
  for (const auto& c : cases) {
    KelSurParam attracted;
    EXPECT_EQ(bench.utility->ComputeNearestSidePatchPrmDegen(KelM2TuvPatchParam(&bench.patch, {c.u, c.v}), attracted),
              c.side)
        << c.u << "," << c.v;
    EXPECT_NEAR(attracted.GetParamU(), c.au, 1e-12) << c.u << "," << c.v;
    EXPECT_NEAR(attracted.GetParamV(), c.av, 1e-12) << c.u << "," << c.v;
  }
  const int objects = bench.factory->GetObjectCount();
  KelSurParam attracted;
  bench.utility->ComputeNearestSidePatchPrmDegen(KelM2TuvPatchParam(&bench.patch, {0.5, 0.5}), attracted);
  // The boundaries and the point it measured with are gone with the answer.
  EXPECT_EQ(bench.factory->GetObjectCount(), objects);

  KelSurParam moved(0.3, 0.4);
  for (int side = 0; side < 4; ++side) KelM2TuvSurfUtility::AttractToSide(&bench.patch, moved, side);
  EXPECT_DOUBLE_EQ(moved.GetParamU(), 0);
  EXPECT_DOUBLE_EQ(moved.GetParamV(), 1);
  KelM2TuvSurfUtility::AttractToSide(&bench.patch, moved, 4);
  EXPECT_DOUBLE_EQ(moved.GetParamU(), 0);

  KelPLine* iso1 = KelM2TuvSurfUtility::CreateIsopareOn(bench.plane, {0.3, 0.7}, 1);
  EXPECT_TRUE(iso1->GetStartSurParam().IsEqual({0.3, 0}));
  EXPECT_TRUE(iso1->GetEndSurParam().IsEqual({0.3, 1}));
  KelPLine* iso2 = KelM2TuvSurfUtility::CreateIsopareOn(bench.plane, {0.3, 0.7}, 2);
  EXPECT_TRUE(iso2->GetStartSurParam().IsEqual({0, 0.7}));
  EXPECT_TRUE(iso2->GetEndSurParam().IsEqual({1, 0.7}));
}

// On a patch thinner than the resolution, a point midway across it near its right end is
// within the resolution of three sides: the nearest boundary in space decides, the first of
// the equally near, D. The right side R, next after D, lies within the resolution too, and the
// left side, before D, does not: the point goes on to R, the side that answers.
TEST(KelM2TuvSurfUtility, NearestSideTakesTheNextSideWhenOnlyItLiesWithinTheResolution) {
  PlaneBench bench;
  // Half the patch's height, exact in binary so that the point is as near to D as to U.
  const double h = 1.0 / 4096;
  ASSERT_LT(h, bench.factory->GetResolution());
  const KelSurLimits thin(0, 1, 0, 2 * h);
  KelM2TuvPatch patch(&bench.engine, bench.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &thin), 0, 0,
                      nullptr);
  KelSurParam attracted;
  EXPECT_EQ(bench.utility->ComputeNearestSidePatchPrmDegen(KelM2TuvPatchParam(&patch, {1 - h, h}), attracted), 1);
  EXPECT_NEAR(attracted.GetParamU(), 1, 1e-12);
  EXPECT_NEAR(attracted.GetParamV(), 0, 1e-12);
}

// At most two targets are read, and a count below 1 computes nothing.
TEST(KelM2TuvSurfUtility, NearestBorderParamTowardsItsTargets) {
  PlaneBench bench;
  const KelSurLimits right(1, 2, 0, 1);
  KelM2TuvPatch next(&bench.engine, bench.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &right), 1, 0, nullptr);
  const KelM2TuvPatchParam a(&bench.patch, {0.5, 0.5});
  const KelM2TuvPatchParam targets[3] = {KelM2TuvPatchParam(&next, {2, 0.5}), KelM2TuvPatchParam(&next, {1.5, 1}),
                                         KelM2TuvPatchParam(&next, {1, 0})};
  KelM2TuvPatch* patches[3] = {&next, &next, &next};
  KelM2TuvPatchParam result;
  const int none = 0;
  EXPECT_FALSE(bench.utility->ComputeNearestBorderParam(&bench.face, &bench.patch, a, targets, patches, none, 1e-3, result));
  EXPECT_EQ(result.GetPosition().GetWord(), 64);

  const int one = 1;
  ASSERT_TRUE(bench.utility->ComputeNearestBorderParam(&bench.face, &bench.patch, a, targets, patches, one, 1e-3, result));
  EXPECT_DOUBLE_EQ(result.GetSurParam().GetParamU(), 1);
  EXPECT_DOUBLE_EQ(result.GetSurParam().GetParamV(), 0.5);
  EXPECT_EQ(result.GetPosition().GetWord(), 4);
  EXPECT_EQ(result.GetPatch(), &bench.patch);

  // Towards (1.5, 1) the segment leaves at (1, 0.75); of the two results the one nearer to A,
  // (1, 0.5), is kept, and the third target is not read.
  KelM2TuvTraceCapture capture;
  const int three = 3;
  ASSERT_TRUE(bench.utility->ComputeNearestBorderParam(&bench.face, &bench.patch, a, targets, patches, three, 1e-3,
                                                       result));
  EXPECT_EQ(three, 3);
  EXPECT_NE(capture.err.find("3 targets"), std::string::npos) << capture.err;
  EXPECT_DOUBLE_EQ(result.GetSurParam().GetParamU(), 1);
  EXPECT_DOUBLE_EQ(result.GetSurParam().GetParamV(), 0.5);
}

// Near a pole a 3D tolerance is no resolution of the parameter plane: the correction is tried
// on the degenerated directions and traced; the side is still found within the patch's quarter.
TEST(KelM2TuvSurfUtility, ResolutionNearAPoleIsCorrectedOrKeptAndTraced) {
  KelTestFactory factory;
  KelM2TuvEngine engine(factory.factory, 1e-3, 1e-2);
  KelM2TuvFace face(&engine, nullptr, 1);
  KelSurface* sphere = factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
  KelM2TuvPatch patch(&engine, sphere, 0, 0, nullptr);
  ASSERT_TRUE(patch.HasDegenSide());
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 150;
  KelPLine* nearPole = factory->CreatePLine(sphere, {0.5, KelPI / 2 - 0.01}, {2.5, KelPI / 2 - 0.01});
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility()->GetSidePCurveConfusionDegen(&face, &patch, nearPole, 2.0), 2);
  EXPECT_NE(capture.out.find("KelM2TuvSurfUtility::CorrectUVResolutionDegen {\n"), std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find(" NON corrige : errorsidepc : KO"), std::string::npos) << capture.out;
  // The p-curve is named by its own type.
  EXPECT_NE(capture.out.find("\n3740004#"), std::string::npos) << capture.out;
  capture.Clear();
  KelM2TuvPatchPosition position;
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility()->GetSideDegen(KelM2TuvPatchParam(&patch, {1, 0}), position), 4);
  EXPECT_NE(capture.out.find("KelM2TuvSurfUtility::GetUVResolutionSurPrmDegen{\n"), std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find("tolU valide : OK"), std::string::npos) << capture.out;
}

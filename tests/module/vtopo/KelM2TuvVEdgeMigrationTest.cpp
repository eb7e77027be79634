#include <gtest/gtest.h>

#include <string>

#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelMathPoint.h"
#include "KelPLine.h"

namespace {

void ExpectPoint(const KelMathPoint* p, double x, double y, double z, double tolerance) {
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->x, x, tolerance);
  EXPECT_NEAR(p->y, y, tolerance);
  EXPECT_NEAR(p->z, z, tolerance);
}

// On the flat grid of patches [0,1]x[0,1] and [1,2]x[0,1], a v-edge along u = 1 of the first
// patch moves onto side 3 of the second: a p-line there, a new edge curve through the same
// ends, and a record marked MOP beside the old one.
TEST(KelM2TuvVEdgeMigration, MovesOntoTheSideSharedWithTheNeighbour) {
  KelM2TuvGridFaceBench b(2, 1);
  KelM2TuvFace* face = b.face.get();
  KelM2TuvVEdge* v = b.VEdge(0, 0, {1, 0.2}, {1, 0.8}, 1);
  KelEdgeCurve* before = v->GetEdgeCurve();
  EXPECT_FALSE(v->MigrOnPatch(b.Patch(0, 0), 1, b.Patch(1, 0), 3, face));

  const KelM2TuvPatchSideRecord* old = v->GetSideRecord(face, 0);
  EXPECT_EQ(old->GetPP0().GetPatch(), b.Patch(0, 0));
  EXPECT_EQ(old->GetSide(), 1);
  EXPECT_FALSE(old->IsMOP());
  const KelM2TuvPatchSideRecord* moved = v->GetSideRecord(face, 1);
  EXPECT_EQ(moved->GetPP0().GetPatch(), b.Patch(1, 0));
  EXPECT_EQ(moved->GetSide(), 3);
  EXPECT_TRUE(moved->IsMOP());
  EXPECT_NEAR(moved->GetPP0().GetSurParamRaw().GetParamU(), 1, 1e-9);
  EXPECT_NEAR(moved->GetPP0().GetSurParamRaw().GetParamV(), 0.2, 1e-6);
  EXPECT_NEAR(moved->GetPP1().GetSurParamRaw().GetParamV(), 0.8, 1e-6);
  const KelPCurve* pline = moved->GetPCurve();
  ASSERT_NE(pline, nullptr);
  EXPECT_EQ(pline->GetTypeId(), KelPLineTypeCode);
  EXPECT_EQ(pline->GetSurface(), b.Piece(1, 0));
  // The p-line keeps to the v-edge: its limits run from v = 0.8 to v = 0.2 along side 3.
  EXPECT_NEAR(pline->GetLimits().GetLow(), 0.2, 1e-6);
  EXPECT_NEAR(pline->GetLimits().GetHigh(), 0.8, 1e-6);

  EXPECT_NE(v->GetEdgeCurve(), before);
  EXPECT_GE(v->GetEdgeCurve()->Locate(pline), 1);
  const double r = b.factory->GetResolution();
  ExpectPoint(v->GetStartMPt(), 1, 0.2, 0, r);
  ExpectPoint(v->GetEndMPt(), 1, 0.8, 0, r);
  // The old p-curve is still read through the new edge curve.
  KelSurParam s0, s1;
  v->GetEndSurParams(old, s0, s1);
  EXPECT_NEAR(s0.GetParamV(), 0.2, 1e-6);
  EXPECT_NEAR(s1.GetParamV(), 0.8, 1e-6);
  // Without a host edge before, none after.
  EXPECT_EQ(v->GetEdge(), nullptr);
  EXPECT_TRUE(v->IsOnUVPatch(b.Patch(1, 0), face));
}

// A v-edge shorter than the resolution would make a point: nothing changes, and nothing is
// left in the factory.
TEST(KelM2TuvVEdgeMigration, ShortVEdgeStaysWithNothingLeftBehind) {
  KelM2TuvGridFaceBench b(2, 1);
  KelM2TuvFace* face = b.face.get();
  KelM2TuvVEdge* v = b.VEdge(0, 0, {1, 0.5}, {1, 0.5004}, 1);
  KelEdgeCurve* before = v->GetEdgeCurve();
  const int objects = b.factory->GetObjectCount();
  KelM2TuvTraceCapture capture;
  EXPECT_TRUE(v->MigrOnPatch(b.Patch(0, 0), 1, b.Patch(1, 0), 3, face));
  EXPECT_TRUE(Has(capture.out, " return_SMALL_LINE }")) << capture.out;
  EXPECT_EQ(b.factory->GetObjectCount(), objects);
  EXPECT_EQ(v->GetEdgeCurve(), before);
  EXPECT_EQ(v->GetSideRecord(face, 1)->GetPP0().GetPatch(), nullptr);
  EXPECT_EQ(v->GetUVPatches(face), 1);
}

// A side shrunk to a point at the v-edge's end (the apex of a fan, where v = 0) is shortened
// first: its end farther from the old p-curve's box comes halfway towards it, the end at u = 0
// on equal gaps. The p-line there would be a point: nothing changes.
TEST(KelM2TuvVEdgeMigration, OntoAPoleTheSideEndFartherFromTheCurveMoves) {
  struct Case {
    double u0, u1;         // the v-edge from (u0, 1) down to the apex at (u1, 0)
    const char* expected;  // the shortened side
  };
  const Case cases[] = {
      {0.2, 0.4, " pole (0.000000,0.000000)-(0.700000,0.000000) return_SMALL_LINE }\n"},
      {0.25, 0.75, " pole (0.125000,0.000000)-(1.000000,0.000000) return_SMALL_LINE }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u0);
    KelM2TuvGridFaceBench b(1, 1, KelNurbsGrid::Fan);
    KelM2TuvFace* face = b.face.get();
    ASSERT_TRUE(b.Patch(0, 0)->IsSideDegenerated(0));
    KelM2TuvVEdge* v = b.VEdge(0, 0, {c.u0, 1}, {c.u1, 0}, 4);
    KelEdgeCurve* before = v->GetEdgeCurve();
    const int objects = b.factory->GetObjectCount();
    KelM2TuvTraceCapture capture;
    EXPECT_TRUE(v->MigrOnPatch(b.Patch(0, 0), 4, b.Patch(0, 0), 0, face));
    EXPECT_TRUE(Has(capture.out, c.expected)) << capture.out;
    EXPECT_EQ(b.factory->GetObjectCount(), objects);
    EXPECT_EQ(v->GetEdgeCurve(), before);
  }
}

// Onto a pole, the old p-curve's box is needed: a v-edge without record on the old patch is a
// fault of the module, found before anything changes.
TEST(KelM2TuvVEdgeMigration, OntoAPoleWithoutOldPCurveIsAnInternalError) {
  KelM2TuvGridFaceBench b(1, 1, KelNurbsGrid::Fan);
  KelM2TuvVEdge* v = b.VEdge(0, 0, {0.2, 1}, {0.4, 0}, 4);
  KelM2TuvFace other(b.engine, nullptr, 801);
  KelEdgeCurve* before = v->GetEdgeCurve();
  EXPECT_EQ(ThrownKey([&] { v->MigrOnPatch(b.Patch(0, 0), 4, b.Patch(0, 0), 0, &other); }), "MiscErrorERR_300");
  EXPECT_EQ(v->GetEdgeCurve(), before);
}

// On a surface closed along V (three facets of a prism), a v-edge alone on the first patch
// along v = 0 lies on the seam: the move across side 0 wraps onto the last patch's side 2.
TEST(KelM2TuvVEdgeMigration, SeamStatusOfAVEdgeAloneOnOnePatchOfAClosedFace) {
  KelM2TuvGridFaceBench b(1, 3, KelM2TuvGridFaceBench::Prism);
  KelM2TuvFace* face = b.face.get();
  face->L0MakeC2Surface();
  ASSERT_EQ(face->NBV(), 3);
  ASSERT_TRUE(face->IsSurfaceClosedOn(KelIsoParamV) || face->IsSurfaceClosedOn(KelIsoParamU));
  KelM2TuvVEdge* v = b.VEdge(0, 0, {0.2, 0}, {0.8, 0}, 0);
  EXPECT_EQ(v->GetUVSeamStatus(face), 0);
  EXPECT_EQ(v->ComputeUVSeamStatus(face), 1);
  EXPECT_EQ(v->GetUVSeamStatus(face), 1);
  const KelM2TuvPatchSideRecord* moved = v->GetSideRecord(face, 1);
  EXPECT_EQ(moved->GetPP0().GetPatch(), b.Patch(0, 2));
  EXPECT_EQ(moved->GetSide(), 2);
  EXPECT_TRUE(moved->IsMOP());
  EXPECT_TRUE(moved->IsSEA());
  // An interior v-edge has no seam to find.
  KelM2TuvVEdge* inner = b.VEdge(0, 0, {0.2, 0.5}, {0.8, 0.5}, 4);
  EXPECT_EQ(inner->ComputeUVSeamStatus(face), 0);
  EXPECT_EQ(inner->GetUVPatches(face), 1);
}

}  // namespace

namespace {

// A v-edge with a host edge needs a body to make the new edge in: without one the move is
// refused before any change.
TEST(KelM2TuvVEdgeMigration, HostEdgeWithoutWorkingBodyIsRefusedUnchanged) {
  KelM2TuvGridFaceBench b(2, 1);
  KelM2TuvFace* face = b.face.get();
  KelM2TuvVEdge* v = b.VEdge(0, 0, {1, 0.2}, {1, 0.8}, 1);
  v->AssignEdge(b.bench.cube.edges[0]);
  ASSERT_EQ(b.engine->GetWorkingBody(), nullptr);
  KelEdgeCurve* before = v->GetEdgeCurve();
  const int objects = b.factory->GetObjectCount();
  EXPECT_EQ(ThrownKey([&] { v->MigrOnPatch(b.Patch(0, 0), 1, b.Patch(1, 0), 3, face); }), "MiscErrorERR_300");
  EXPECT_EQ(v->GetEdgeCurve(), before);
  EXPECT_EQ(v->GetEdge(), b.bench.cube.edges[0]);
  EXPECT_EQ(v->GetSideRecord(face, 1)->GetPP0().GetPatch(), nullptr);
  EXPECT_EQ(b.factory->GetObjectCount(), objects);
  v->AssignEdge(nullptr);
}

// With a host edge in the working body, the v-edge takes a new host edge on its new edge curve,
// into which the old one is merged.
TEST(KelM2TuvVEdgeMigration, HostEdgeIsRemadeOnTheNewCurveAndTheOldOneMergedIn) {
  KelM2TuvGridFaceBench b(2, 1);
  KelM2TuvFace* face = b.face.get();
  KelM2TuvVEdge* v = b.VEdge(0, 0, {1, 0.2}, {1, 0.8}, 1);
  b.engine->SetWorkingBody(b.bench.cube.body);
  KelM2TuvCellManager* manager = b.engine->GetOrMakeCellManager();
  KelEdge* old = manager->CreateKelEdge(b.bench.cube.body, v->GetEdgeCurve(), nullptr, v->GetPoec(0), v->GetPoec(1),
                                        "test");
  ASSERT_NE(old, nullptr);
  v->AssignEdge(old);
  EXPECT_FALSE(v->MigrOnPatch(b.Patch(0, 0), 1, b.Patch(1, 0), 3, face));
  ASSERT_NE(v->GetEdge(), nullptr);
  EXPECT_NE(v->GetEdge(), old);
  EXPECT_EQ(v->GetEdge()->GetCurve(), v->GetEdgeCurve());
  EXPECT_TRUE(b.engine->GetCellMerger()->IsDeletedEdge(old));
  EXPECT_TRUE(v->GetSideRecord(face, 1)->IsMOP());
  v->AssignEdge(nullptr);
  b.engine->SetWorkingBody(nullptr);
}

}  // namespace

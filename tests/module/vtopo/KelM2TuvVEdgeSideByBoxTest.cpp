#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KelM2TuvPatch.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelSurLimits.h"

namespace {

// The patch [0,uHigh]x[0,vHigh] of a bounded plane, on an engine whose factory resolution is
// 0.001: T = 0.001, the outer band 4T and the inner band 2T. The curve tolerance is 0.01 and
// the second one 0.001. Each v-edge's edge curve is one p-line on the plane.
struct BoundedPatch {
  KelM2TuvVEdgeBench b;
  KelSurLimits limits;
  KelSurface* plane;
  std::unique_ptr<KelM2TuvPatch> patch;
  KelM2TuvFace* face = b.Face();

  explicit BoundedPatch(double uHigh = 1, double vHigh = 1)
      : limits(0, uHigh, 0, vHigh),
        plane(b.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits)),
        patch(new KelM2TuvPatch(b.engine, plane, 0, 0, nullptr)) {}

  KelPLine* Line(double u0, double v0, double u1, double v1) const {
    return b.factory->CreatePLine(plane, {u0, v0}, {u1, v1});
  }
  KelM2TuvPatchParam PP(double u, double v) { return KelM2TuvPatchParam(patch.get(), {u, v}); }
  // A v-edge of its own M edge, along the p-line from (u0, v0) to (u1, v1).
  KelM2TuvVEdge* VEdge(double u0, double v0, double u1, double v1) {
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(Line(u0, v0, u1, v1));
    orientations.Append(1);
    KelEdgeCurve* curve = b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
    b.edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    auto* vedges = new KelM2TuvObjects;
    vedges->Append(new KelM2TuvVEdge(b.engine, curve, 1, b.edges.back().get()));
    b.edges.back()->SetVEdges(vedges);
    return KelM2TuvVEdgeBench::VEdge(b.edges.back().get(), 1);
  }
  static KelPCurve* Member(KelM2TuvVEdge* v) { return static_cast<KelPCurve*>(v->GetEdgeCurve()->GetCurve(1)); }
};

// How the box of a p-line lies against the unit patch, and the side it gives.
TEST(KelM2TuvVEdgeSideByBox, BoxOfThePCurveAgainstTheSideBands) {
  struct Case {
    const char* name;
    double u0, v0, u1, v1;
    KelM2TuvPositionType type;
    int side;
  };
  const Case cases[] = {
      {"inside", 0.2, 0.5, 0.8, 0.5, KelM2TuvPositionStandard, 5},
      {"inside within 1.5T", 0.2, -0.0014, 0.8, -0.0014, KelM2TuvPositionStandard, 5},
      {"along v = 0, 3T outside", 0.2, -0.003, 0.8, -0.003, KelM2TuvPositionOnBorder, 0},
      {"along v = 0 across the bands' width", 0.2, -0.0035, 0.8, 0.0015, KelM2TuvPositionOnBorder, 0},
      {"along u = 1, 3T outside", 1.003, 0.2, 1.003, 0.8, KelM2TuvPositionOnBorder, 1},
      {"along v = 1 inside the inner band", 0.2, 0.9985, 0.8, 0.9985, KelM2TuvPositionStandard, 5},
      {"along v = 1, 3T outside", 0.8, 1.003, 0.2, 1.003, KelM2TuvPositionOnBorder, 2},
      {"along u = 0, 3T outside", -0.003, 0.8, -0.003, 0.2, KelM2TuvPositionOnBorder, 3},
      {"lower-left corner", -0.003, -0.003, 0.001, 0.001, KelM2TuvPositionInCorner, 5},
      {"5T outside", 0.2, -0.005, 0.8, -0.005, KelM2TuvPositionOutside, 5},
      {"across the patch", 0.5, -0.003, 0.5, 0.5, KelM2TuvPositionOverflowIn, 5},
  };
  BoundedPatch p;
  KelM2TuvVEdge* v = p.VEdge(0.2, 0.5, 0.8, 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvPositionType type = KelM2TuvPositionUndefined;
    const int side = KelM2TuvVEdge::GetSideByBBoxTest(p.PP(c.u0, c.v0), p.PP(c.u1, c.v1), p.Line(c.u0, c.v0, c.u1, c.v1),
                                                      p.face, v, type);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(side, c.side);
  }
}

// A box in no band and away from the inner box is judged from the ends of the v-edge: ends on
// one side give it; an end inside gives the band their box lies in, here none.
TEST(KelM2TuvVEdgeSideByBox, OverflowOutsideIsDecidedByTheEnds) {
  BoundedPatch p;
  KelM2TuvVEdge* v = p.VEdge(0.2, 0.5, 0.8, 0.5);
  KelPLine* line = p.Line(0.5, -0.0045, 0.5, 0.0015);
  const auto onSide0 = [&](double u, double vv) { return KelM2TuvPatchParam({u, vv}, p.patch.get(), 0, 5); };
  const auto inside = [&](double u, double vv) { return KelM2TuvPatchParam({u, vv}, p.patch.get(), 4, 4); };
  KelM2TuvPositionType type = KelM2TuvPositionUndefined;
  EXPECT_EQ(KelM2TuvVEdge::GetSideByBBoxTest(onSide0(0.5, -0.0045), onSide0(0.5, 0.0015), line, p.face, v, type), 0);
  EXPECT_EQ(type, KelM2TuvPositionOverflowOut);
  EXPECT_EQ(KelM2TuvVEdge::GetSideByBBoxTest(onSide0(0.5, -0.0045), inside(0.5, 0.0015), line, p.face, v, type), 5);
  EXPECT_EQ(type, KelM2TuvPositionOverflowOut);
}

// On a patch thinner than two bands a box can lie in three of them: no side.
TEST(KelM2TuvVEdgeSideByBox, BoxInThreeBandsIsAnError) {
  BoundedPatch p(1, 0.003);
  KelM2TuvVEdge* v = p.VEdge(0.2, 0.001, 0.8, 0.001);
  KelM2TuvPositionType type = KelM2TuvPositionUndefined;
  EXPECT_EQ(KelM2TuvVEdge::GetSideByBBoxTest(p.PP(-0.003, 0.0012), p.PP(0.001, 0.0018),
                                             p.Line(-0.003, 0.0012, 0.001, 0.0018), p.face, v, type),
            5);
  EXPECT_EQ(type, KelM2TuvPositionError);
}

// A missing argument makes no test: side 5, type "UNDEFINED".
TEST(KelM2TuvVEdgeSideByBox, MissingArgumentsMakeNoTest) {
  BoundedPatch p;
  KelM2TuvVEdge* v = p.VEdge(0.2, 0.5, 0.8, 0.5);
  KelPLine* line = p.Line(0.2, -0.003, 0.8, -0.003);
  const KelM2TuvPatchParam a = p.PP(0.2, -0.003), z = p.PP(0.8, -0.003);
  const KelM2TuvPatchParam noPatch;
  struct Case {
    const char* name;
    const KelM2TuvPatchParam* pp0;
    KelPLine* pcurve;
    KelM2TuvFace* face;
    KelM2TuvVEdge* vedge;
  };
  const Case cases[] = {{"p-curve", &a, nullptr, p.face, v},
                        {"patch", &noPatch, line, p.face, v},
                        {"face", &a, line, nullptr, v},
                        {"v-edge", &a, line, p.face, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvPositionType type = KelM2TuvPositionStandard;
    EXPECT_EQ(KelM2TuvVEdge::GetSideByBBoxTest(*c.pp0, z, c.pcurve, c.face, c.vedge, type), 5);
    EXPECT_EQ(type, KelM2TuvPositionUndefined);
  }
}

// A box not plainly inside the patch is traced with its limits and its status.
TEST(KelM2TuvVEdgeSideByBox, TracesABoxNotInsideThePatch) {
  BoundedPatch p;
  KelM2TuvVEdge* v = p.VEdge(0.2, 0.5, 0.8, 0.5);
  KelM2TuvTraceCapture capture;
  KelM2TuvPositionType type = KelM2TuvPositionUndefined;
  KelM2TuvVEdge::GetSideByBBoxTest(p.PP(0.2, -0.003), p.PP(0.8, -0.003), p.Line(0.2, -0.003, 0.8, -0.003), p.face, v,
                                   type);
  EXPECT_TRUE(Has(capture.out, " KelM2TuvTestBBox active [\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " pclo = (0.200000,-0.003000)\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " PCurve low  outside V gap = 0.003000\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "ONBORDER")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "KelM2TuvTestBBox active ]\n")) << capture.out;
  capture.Clear();
  KelM2TuvVEdge::GetSideByBBoxTest(p.PP(0.2, 0.5), p.PP(0.8, 0.5), p.Line(0.2, 0.5, 0.8, 0.5), p.face, v, type);
  EXPECT_FALSE(Has(capture.out, "KelM2TuvTestBBox active")) << capture.out;
}

// The side decision on the unit patch: the confusion test with the curve tolerance (0.01),
// the box test and the test by UV resolution must agree, else the second tolerance decides.
TEST(KelM2TuvVEdgeSideDecision, ConfusionBoxAndResolutionDecideTheSide) {
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* name;
    double uHigh;  // the patch's width
    double u0, v0, u1, v1;
    int testBox;   // "KelM2TuvTestBBox"
    int side;      // the result
  };
  const Case cases[] = {
      // Confused with side 1 and in band 1.
      {"confused 1, box 1", 1, 1.003, 0.2, 1.003, 0.8, 1, 1},
      // Box inside: the ends on the border decide by resolution, as the confusion does.
      {"confused 1, on the side", 1, 1, 0.2, 1, 0.8, 1, 1},
      // On a patch 0.007 wide the curve tolerance finds side 1 first, the box side 3; the second
      // tolerance finds no side: the confusion holds.
      {"confused 1, box 3", 0.007, -0.002, 0.2, -0.002, 0.8, 1, 1},
      // Only the confusion tests decide, and they disagree: no side.
      {"box test off", 1, 1.003, 0.2, 1.003, 0.8, 2, 4},
      {"no confusion", 1, 0.5, 0.2, 0.5, 0.8, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundedPatch p(c.uHigh, 1);
    KelM2TuvVars::KelM2TuvTestBBox = c.testBox;
    KelM2TuvVEdge* v = p.VEdge(c.u0, c.v0, c.u1, c.v1);
    const int compute = 5;
    KelM2TuvPatchParam pp0, pp1;
    EXPECT_EQ(v->IsOnBorderDegen(p.face, p.patch.get(), BoundedPatch::Member(v), &compute, pp0, pp1), c.side);
    EXPECT_NEAR(pp0.GetSurParamRaw().GetParamV(), c.v0, 1e-9);
    EXPECT_NEAR(pp1.GetSurParamRaw().GetParamV(), c.v1, 1e-9);
    EXPECT_EQ(v->GetForcedSeamConfusion(), 0);
  }
}

// A box in a corner or away from the patch is a p-curve outside its support; a box test that
// could not run is a fault of the module, not of the model.
TEST(KelM2TuvVEdgeSideDecision, BoxOutsideThePatchFailsTheFace) {
  struct Case {
    const char* name;
    double u0, v0, u1, v1;
  };
  const Case cases[] = {{"corner", -0.003, -0.003, 0.001, 0.001}, {"5T outside", 0.2, -0.005, 0.8, -0.005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoundedPatch p;
    KelM2TuvVEdge* v = p.VEdge(c.u0, c.v0, c.u1, c.v1);
    const int compute = 5;
    KelM2TuvPatchParam pp0, pp1;
    EXPECT_EQ(ThrownKey([&] { v->IsOnBorderDegen(p.face, p.patch.get(), BoundedPatch::Member(v), &compute, pp0, pp1); }),
              "CurveOutsideSupportMaxLimitsERR_419");
    // A given side runs no test.
    const int none = 4;
    EXPECT_EQ(v->IsOnBorderDegen(p.face, p.patch.get(), BoundedPatch::Member(v), &none, pp0, pp1), 4);
  }
}

// A v-edge without curve builder has no end parameters, so its box test cannot run: the face
// fails on a fault of the module, which names what was missing, not on the model's p-curve.
TEST(KelM2TuvVEdgeSideDecision, BoxTestThatCannotRunIsAnInternalError) {
  BoundedPatch p;
  KelM2TuvVEdge* own = p.VEdge(1.003, 0.2, 1.003, 0.8);
  std::unique_ptr<KelM2TuvEngine> bare{KelM2TuvCreateEngine(nullptr, 1e-3, 1e-2, nullptr, &p.b.bench.topData)};
  ASSERT_NE(bare, nullptr);
  auto* v = new KelM2TuvVEdge(bare.get(), own->GetEdgeCurve(), 1, nullptr);
  ASSERT_EQ(v->GetCurveBuilder(), nullptr);
  KelM2TuvTraceCapture capture;
  const int compute = 5;
  KelM2TuvPatchParam pp0, pp1;
  EXPECT_EQ(ThrownKey([&] { v->IsOnBorderDegen(p.face, p.patch.get(), BoundedPatch::Member(own), &compute, pp0, pp1); }),
            "MiscErrorERR_300");
  EXPECT_TRUE(Has(capture.err, "no box test without patch parameter")) << capture.err;
  v->Release();
}

// Traces tell the box test's disagreement and the unstable side.
TEST(KelM2TuvVEdgeSideDecision, TracesTheBoxSideAndTheUnstableSide) {
  BoundedPatch p;
  KelM2TuvVEdge* v = p.VEdge(1.003, 0.2, 1.003, 0.8);
  KelM2TuvTraceCapture capture;
  const int compute = 5;
  KelM2TuvPatchParam pp0, pp1;
  v->IsOnBorderDegen(p.face, p.patch.get(), BoundedPatch::Member(v), &compute, pp0, pp1);
  EXPECT_TRUE(Has(capture.out, "__BBOXTRACE ::IsOnBorderDegen")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " Side TOLCVIN/BBOX = R/R - Status = ONBORDER\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " PCurve s=[(1.003000,0.200000)] e=[(1.003000,0.800000)]\n")) << capture.out;
  EXPECT_FALSE(Has(capture.out, "side_is_unstable")) << capture.out;
  capture.Clear();
  {
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvTestBBox = 2;
    v->IsOnBorderDegen(p.face, p.patch.get(), BoundedPatch::Member(v), &compute, pp0, pp1);
  }
  EXPECT_TRUE(Has(capture.out, "::IsOnBorderDegen (0,0)")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " side_is_unstable and changed R -> I\n")) << capture.out;
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelCrvLimits.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvGOBPAnalyser.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"

namespace {

// A plane of two patches [0,1]x[0,1] and [1,2]x[0,1] sharing side 1 of the first; the face's
// loop runs the bench's M edge forwards. The contour on the first patch holds the v-edge A; its
// end meets the target B, the next v-edge of the loop, whose contour lies on the second patch
// (on the first one when B is given there).
struct TwoPatchPlane {
  KelM2TuvGridFaceBench g{2, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  KelM2TuvVEdge* a;
  KelM2TuvVEdge* b;
  KelM2TuvVContour* contourA;
  KelM2TuvVContour* contourB;

  TwoPatchPlane(const KelSurParam& a0, const KelSurParam& a1, int bi, const KelSurParam& b0, const KelSurParam& b1) {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
    a = g.VEdge(0, 0, a0, a1);
    b = g.VEdge(bi, 0, b0, b1);
    g.Chain(a, b);
    g.face->MakeTVFaces(2, 1);
    contourA = AddContour(0, a);
    contourB = AddContour(bi, b);
  }
  ~TwoPatchPlane() { g.face->DeleteVFaces(); }

  KelM2TuvVContour* AddContour(int i, KelM2TuvVEdge* vedge) {
    KelM2TuvVFace* vface = g.VFace(i, 0);
    if (!vface) {
      unsigned char full = 0;
      vface = new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(i, 0), 1, full);
      vface->SetContours(new KelM2TuvObjects);
      g.face->SetTVFace(i, 0, vface);
    }
    auto* contour = new KelM2TuvVContour(vface, vedge);
    vface->GetContours()->Append(contour);
    return contour;
  }
  KelM2TuvPatchParam EndOfA() {
    KelM2TuvPatchParam opp;
    unsigned char fu = 0, fv = 0;
    a->ComputeObviousBorderParam(contourA, 1, b, opp, fu, fv);
    return opp;
  }
  int Collected() const {
    KelM2TuvObjectAnalyserCollector* collector = g.engine->GetOrMakeAnalyserCollector();
    KelM2TuvObjects gobp;
    collector->Select(gobp, M2TuvAnalyserStatus_GOBP);
    return gobp.Size();
  }
  KelPCurve* PCurveOfB() { return b->GetSideRecord(g.face.get(), 0)->GetPCurve(); }
};

void ExpectParam(const KelM2TuvPatchParam& pp, double u, double v, const char* name) {
  EXPECT_NEAR(pp.GetSurParamRaw().GetParamU(), u, 1e-9) << name;
  EXPECT_NEAR(pp.GetSurParamRaw().GetParamV(), v, 1e-9) << name;
}

}  // namespace

// A contour end on the shared side is the border parameter itself.
TEST(KelM2TuvVEdgeBorderEnds, AnEndOnTheSideIsItsOwnBorderParameter) {
  TwoPatchPlane t({0.5, 0.5}, {1, 0.5}, 1, {1, 0.5}, {2, 0.5});
  const KelM2TuvPatchParam opp = t.EndOfA();
  ExpectParam(opp, 1, 0.5, "on side 1");
  EXPECT_EQ(opp.GetPatch(), t.g.Patch(0, 0));
  EXPECT_TRUE(opp.GetPosition().IsOnSide(1));
  EXPECT_EQ(t.Collected(), 0);
}

// The end stops short of the shared side while the target overflows it backwards: the border
// parameter falls inside the patch, and the target is cut on the shared side, by an analyser
// once every face is built by default.
TEST(KelM2TuvVEdgeBorderEnds, AShortEndLeavesTheTargetToAnAnalyser) {
  TwoPatchPlane t({0.5, 0.5}, {0.9, 0.5}, 1, {0.95, 0.5}, {2, 0.5});
  const KelCrvLimits before = t.PCurveOfB()->GetLimits();
  const KelM2TuvPatchParam opp = t.EndOfA();
  ExpectParam(opp, 1, 0.5, "on the shared side");
  EXPECT_TRUE(opp.GetPosition().IsOnSide(1));
  EXPECT_DOUBLE_EQ(t.PCurveOfB()->GetLimits().GetLow(), before.GetLow());
  EXPECT_DOUBLE_EQ(t.PCurveOfB()->GetLimits().GetHigh(), before.GetHigh());
  EXPECT_EQ(t.Collected(), 1);
}

TEST(KelM2TuvVEdgeBorderEnds, WithoutTheSplitTheTargetIsCutAtOnce) {
  KelM2TuvVars::KelM2TuvSplitMakeContours = 0;
  TwoPatchPlane t({0.5, 0.5}, {0.9, 0.5}, 1, {0.95, 0.5}, {2, 0.5});
  const KelCrvLimits before = t.PCurveOfB()->GetLimits();
  const KelM2TuvPatchParam opp = t.EndOfA();
  ExpectParam(opp, 1, 0.5, "on the shared side");
  // The p-line's parameter is its length from (0.95, 0.5): the side u = 1 lies at 0.05.
  EXPECT_NEAR(t.PCurveOfB()->GetLimits().GetLow(), before.GetLow() + 0.05, 1e-9);
  EXPECT_DOUBLE_EQ(t.PCurveOfB()->GetLimits().GetHigh(), before.GetHigh());
  ExpectParam(t.b->GetSideRecord(t.g.face.get(), 0)->GetPP0(), 1, 0.5, "the target's record");
  EXPECT_EQ(t.Collected(), 0);
}

// A target end inside its own patch gives no crossing, and the end stays inside: a fault of the
// module.
TEST(KelM2TuvVEdgeBorderEnds, ATargetInsideItsPatchLeavesTheEndInside) {
  KelM2TuvTraceCapture capture;
  TwoPatchPlane t({0.5, 0.5}, {0.9, 0.5}, 0, {0.95, 0.5}, {0.95, 0.9});
  KelM2TuvPatchSideRecord* record = nullptr;
  KelM2TuvPatchParam targets[1] = {t.b->GetSideRecord(t.g.face.get(), 0)->GetPP0()};
  KelM2TuvPatchParam pp = targets[0];
  KelCrvParam c1, c2;
  EXPECT_EQ(t.b->ComputeNearestIntersection(targets[0], targets, t.contourB, pp, c1, c2, record), 0);
  EXPECT_EQ(ThrownKey([&] { t.EndOfA(); }), "MiscErrorERR_300");
  EXPECT_TRUE(Has(capture.err, "BorderParam is Inside"));
}

TEST(KelM2TuvVEdgeBorderEnds, ACornerIsTheExactCorner) {
  TwoPatchPlane t({0.5, 0.5}, {1 - 1e-7, 1 - 1e-7}, 1, {1, 1}, {2, 0.5});
  const KelM2TuvPatchParam opp = t.EndOfA();
  EXPECT_EQ(opp.GetSurParamRaw().GetParamU(), 1.0);
  EXPECT_EQ(opp.GetSurParamRaw().GetParamV(), 1.0);
  EXPECT_TRUE(opp.GetPosition().IsOnSide(1));
  EXPECT_TRUE(opp.GetPosition().IsOnSide(2));
}

// The corrector relimits the target once: the end it moved answers, the other does not; the
// extrapolated v-edge has no p-line moved onto its patch, so it keeps its p-curve.
TEST(KelM2TuvVEdgeBorderEnds, TheCorrectorRelimitsTheTargetOnce) {
  KelM2TuvVars::KelM2TuvSplitMakeContours = 1;
  TwoPatchPlane t({0.5, 0.5}, {0.9, 0.5}, 1, {0.95, 0.5}, {2, 0.5});
  const KelCrvLimits before = t.PCurveOfB()->GetLimits();
  const KelCrvLimits beforeA = t.a->GetSideRecord(t.g.face.get(), 0)->GetPCurve()->GetLimits();
  t.EndOfA();
  KelM2TuvObjects gobp;
  t.g.engine->GetOrMakeAnalyserCollector()->Select(gobp, M2TuvAnalyserStatus_GOBP);
  ASSERT_EQ(gobp.Size(), 1);
  auto* analyser = static_cast<KelM2TuvGOBPAnalyser*>(gobp[1]);
  KelM2TuvObjectAnalyserCorrector(gobp, M2TuvAnalyserStatus_GOBP).RunCorrector();
  EXPECT_NEAR(t.PCurveOfB()->GetLimits().GetLow(), before.GetLow() + 0.05, 1e-9);
  const int start = 1, end = 0;
  EXPECT_TRUE(analyser->IsVEdgeEndChanged(t.b, start));
  EXPECT_FALSE(analyser->IsVEdgeEndChanged(t.b, end));
  EXPECT_FALSE(analyser->IsVEdgeEndChanged(t.a, start));
  EXPECT_FALSE(analyser->IsVEdgeEndChanged(t.a, end));
  EXPECT_DOUBLE_EQ(t.a->GetSideRecord(t.g.face.get(), 0)->GetPCurve()->GetLimits().GetHigh(), beforeA.GetHigh());
  EXPECT_EQ(analyser->IsPending(), 0);
  // Treated once: a second run leaves the p-curve where the first put it.
  KelM2TuvObjectAnalyserCorrector(gobp, M2TuvAnalyserStatus_GOBP).RunCorrector();
  EXPECT_NEAR(t.PCurveOfB()->GetLimits().GetLow(), before.GetLow() + 0.05, 1e-9);
}

// An old end parameter a hair off the p-curve's limit still names that limit; one at neither
// limit is a fault of the module, not a silent success.
TEST(KelM2TuvVEdgeBorderEnds, TheRelimitationComparesParametersWithinTheTolerance) {
  struct Case {
    const char* name;
    double offset;
    bool throws;
  } cases[] = {{"off by 1e-12", 1e-12, false}, {"inside the curve", 0.3, true}};
  for (const Case& c : cases) {
    TwoPatchPlane t({0.5, 0.5}, {0.9, 0.5}, 1, {0.95, 0.5}, {2, 0.5});
    KelPCurve* pcurve = t.PCurveOfB();
    const double low = pcurve->GetLimits().GetLow();
    KelM2TuvGOBPAnalyser analyser(t.g.engine, nullptr, 6, M2TuvAnalyserStatus_GOBP);
    KelM2TuvPatchSideRecord* record = t.b->GetSideRecord(t.g.face.get(), 0);
    analyser.SetTarget(t.b, record, t.g.face.get(), record->GetPP0(), t.g.At(1, 0, 1, 0.5), KelCrvParam(low + c.offset),
                       KelCrvParam(low + 0.05));
    if (c.throws) {
      EXPECT_EQ(ThrownKey([&] { analyser.Relimitation(); }), "MiscErrorERR_300") << c.name;
      EXPECT_DOUBLE_EQ(pcurve->GetLimits().GetLow(), low) << c.name;
      continue;
    }
    EXPECT_EQ(analyser.Relimitation(), 0) << c.name;
    EXPECT_NEAR(pcurve->GetLimits().GetLow(), low + 0.05, 1e-12) << c.name;
    EXPECT_EQ(analyser.GetTargetChangedEnd(), 1) << c.name;
  }
}

namespace {

// A face on one patch, the band 0 <= v <= 1 of the unit cylinder about Z with U the angle: its
// seam u = 0 = 2 pi is side 3 and side 1 of the patch. One virtual face holds the contours.
struct OnePatchCylinder {
  KelM2TuvGridFaceBench g{[](KelGeoFactory* factory) {
                            const KelSurLimits band(0, 2 * KelPI, 0, 1);
                            KelListPtrKelSurface pieces;
                            pieces.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &band));
                            return pieces;
                          },
                          1, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  KelM2TuvVFace* vface;

  OnePatchCylinder() {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
    g.face->MakeTVFaces(1, 1);
    unsigned char full = 0;
    vface = new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(0, 0), 1, full);
    vface->SetContours(new KelM2TuvObjects);
    g.face->SetTVFace(0, 0, vface);
  }
  ~OnePatchCylinder() { g.face->DeleteVFaces(); }
  // The v-edges of the segments, chained in order.
  std::vector<KelM2TuvVEdge*> Chain(const std::vector<std::pair<KelSurParam, KelSurParam>>& segments) {
    std::vector<KelM2TuvVEdge*> v;
    for (const auto& s : segments) v.push_back(g.VEdge(0, 0, s.first, s.second));
    for (size_t i = 0; i + 1 < v.size(); ++i) g.Chain(v[i], v[i + 1]);
    return v;
  }
  KelM2TuvVContour* Contour(const std::vector<KelM2TuvVEdge*>& v) {
    auto* contour = new KelM2TuvVContour(vface, v.front());
    for (size_t i = 1; i < v.size(); ++i) contour->InsertVEdge(v[i], 0);
    vface->GetContours()->Append(contour);
    return contour;
  }
};

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// The contour stops short of the seam at u = 2 pi - 0.02 and its target starts across it at
// u = 0.03: the target is seen a second time shifted by the period, at 0.03 + 2 pi, and the
// contour ends on the seam side 1.
TEST(KelM2TuvVEdgeBorderEnds, AcrossTheSeamTheTargetIsShiftedByThePeriod) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 5;
  OnePatchCylinder t;
  auto v = t.Chain({{{5, 0.5}, {2 * KelPI - 0.02, 0.5}}, {{0.03, 0.5}, {1, 0.5}}});
  KelM2TuvVContour* contour = t.Contour({v[0]});
  t.Contour({v[1]});
  KelM2TuvPatchParam opp;
  unsigned char fu = 0, fv = 0;
  v[0]->ComputeObviousBorderParam(contour, 1, v[1], opp, fu, fv);
  EXPECT_TRUE(Has(capture.out, "targetPp (6.313185,0.500000)")) << capture.out;
  EXPECT_EQ(fu, 1);
  EXPECT_EQ(fv, 0);
  ExpectParam(opp, 2 * KelPI, 0.5, "on the seam");
  EXPECT_TRUE(opp.GetPosition().IsOnSide(1));
}

// An open contour of the cylinder starts on the seam at (0, 0.3) where the loop comes to it
// from the same side, and ends at u = 0.02 where the loop goes on across the seam. The trace of
// the computation of each end, in the order made.
std::string ExtremitiesOfACylinderContour() {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 5;
  OnePatchCylinder t;
  auto v = t.Chain({{{0.5, 0.2}, {0, 0.3}},
                    {{0, 0.3}, {1, 0.3}},
                    {{1, 0.3}, {0.02, 0.7}},
                    {{2 * KelPI - 0.03, 0.7}, {5, 0.7}}});
  t.Contour({v[0]});
  KelM2TuvVContour* contour = t.Contour({v[1], v[2]});
  t.Contour({v[3]});
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  contour->ComputeExtremities(last, end, first, start);
  EXPECT_EQ(first, v[1]);
  EXPECT_EQ(last, v[2]);
  ExpectParam(start, 0, 0.3, "the start");
  ExpectParam(end, 0, 0.7, "the end");
  return capture.out;
}

// The crossing found at the end is imposed on the start, computed again.
// The crossing found at the end is imposed on the start, computed again: its target is seen
// across the seam too, at u = 2 pi.
TEST(KelM2TuvVEdgeBorderEnds, ACrossingFoundAtTheEndIsImposedOnTheStart) {
  const std::string out = ExtremitiesOfACylinderContour();
  EXPECT_EQ(CountOf(out, "ComputeObviousBorderParam : between"), 3) << out;
  EXPECT_EQ(CountOf(out, "targetPp (6.283185,0.300000)"), 1) << out;
}

// The read is once per process, which this case is.
TEST(KelM2TuvVEdgeBorderEnds, UnforcedEachEndKeepsItsOwnCrossing) {
  setenv("KelM2Tuv_UnforceCrossing", "1", 1);
  const std::string out = ExtremitiesOfACylinderContour();
  EXPECT_EQ(CountOf(out, "ComputeObviousBorderParam : between"), 2) << out;
  EXPECT_EQ(CountOf(out, "targetPp (6.283185,0.300000)"), 0) << out;
  unsetenv("KelM2Tuv_UnforceCrossing");
}

namespace {

// The two-patch plane with a whole loop across the shared side u = 1: contour A on the first
// patch runs (1, 0.7) -> (0.5, 0.7) -> (0.5, 0.5) -> (0.9, 0.5), stopping short of the side;
// contour B on the second runs (0.95, 0.5) -> (1.5, 0.5) -> (1.5, 0.7) -> (1, 0.7), starting
// back across it. The v-edges are chained round the loop.
struct LoopAcrossTwoPatches {
  KelM2TuvGridFaceBench g{2, 1};
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(g.engine, g.face.get(), nullptr, 0)};
  std::vector<KelM2TuvVEdge*> v;
  KelM2TuvVContour* contourA;
  KelM2TuvVContour* contourB;

  LoopAcrossTwoPatches() {
    g.face->AddLoop(loop.get(), 0);
    loop->AddEdge(g.medge.get(), 1);
    v = {g.VEdge(0, 0, {1, 0.7}, {0.5, 0.7}),   g.VEdge(0, 0, {0.5, 0.7}, {0.5, 0.5}),
         g.VEdge(0, 0, {0.5, 0.5}, {0.9, 0.5}), g.VEdge(1, 0, {0.95, 0.5}, {1.5, 0.5}),
         g.VEdge(1, 0, {1.5, 0.5}, {1.5, 0.7}), g.VEdge(1, 0, {1.5, 0.7}, {1, 0.7})};
    for (size_t k = 0; k < v.size(); ++k) g.Chain(v[k], v[(k + 1) % v.size()]);
    g.face->MakeTVFaces(2, 1);
    contourA = Contour(0, {v[0], v[1], v[2]});
    contourB = Contour(1, {v[3], v[4], v[5]});
  }
  ~LoopAcrossTwoPatches() { g.face->DeleteVFaces(); }
  KelM2TuvVContour* Contour(int i, const std::vector<KelM2TuvVEdge*>& vedges) {
    unsigned char full = 0;
    auto* vface = new KelM2TuvVFace(g.engine, g.face.get(), g.Patch(i, 0), 1, full);
    vface->SetContours(new KelM2TuvObjects);
    g.face->SetTVFace(i, 0, vface);
    auto* contour = new KelM2TuvVContour(vface, vedges.front());
    for (size_t k = 1; k < vedges.size(); ++k) contour->InsertVEdge(vedges[k], 0);
    vface->GetContours()->Append(contour);
    return contour;
  }
  static KelM2TuvPatchParam Start(KelM2TuvVContour* contour) {
    KelM2TuvVEdge* last = nullptr;
    KelM2TuvVEdge* first = nullptr;
    KelM2TuvPatchParam end, start;
    contour->GetExtremities(last, end, first, start);
    return start;
  }
  static KelM2TuvPatchParam End(KelM2TuvVContour* contour) {
    KelM2TuvVEdge* last = nullptr;
    KelM2TuvVEdge* first = nullptr;
    KelM2TuvPatchParam end, start;
    contour->GetExtremities(last, end, first, start);
    return end;
  }
};

}  // namespace

// With "KelM2TuvSplitMakeContours" 2 the corrector also extrapolates the v-edge whose end was
// moved: its p-line, made on the patch by projection (MOP), now runs to the target's new end,
// and the target contour's extremity follows. With 1 only the target is relimited.
TEST(KelM2TuvVEdgeBorderEnds, TheCorrectorExtrapolatesAProjectedPLine) {
  for (int split : {1, 2}) {
    SCOPED_TRACE(split);
    KelM2TuvVars::KelM2TuvSplitMakeContours = split;
    LoopAcrossTwoPatches t;
    KelM2TuvVEdge* a = t.v[2];
    KelM2TuvVEdge* b = t.v[3];
    KelM2TuvPatchSideRecord* recordA = a->GetSideRecord(t.g.face.get(), 0);
    recordA->SetMOP(true);
    // B's start is placed first, where A's end still stops short; A's end finds the side and
    // leaves the move to an analyser.
    t.contourB->MakeExtremities();
    t.contourA->MakeExtremities();
    ExpectParam(t.Start(t.contourB), 0.9, 0.5, "B's start before");
    ExpectParam(t.End(t.contourA), 1, 0.5, "A's end");
    KelM2TuvObjects gobp;
    t.g.engine->GetOrMakeAnalyserCollector()->Select(gobp, M2TuvAnalyserStatus_GOBP);
    ASSERT_EQ(gobp.Size(), 1);
    auto* analyser = static_cast<KelM2TuvGOBPAnalyser*>(gobp[1]);
    KelM2TuvObjectAnalyserCorrector(gobp, M2TuvAnalyserStatus_GOBP).RunCorrector();
    const double u = split == 2 ? 1 : 0.9;
    auto* pline = static_cast<KelPLine*>(recordA->GetPCurve());
    EXPECT_NEAR(pline->GetEndSurParam().GetParamU(), u, 1e-12);
    EXPECT_NEAR(pline->GetEndSurParam().GetParamV(), 0.5, 1e-12);
    ExpectParam(recordA->GetPP1(), u, 0.5, "A's record");
    ExpectParam(t.Start(t.contourB), u, 0.5, "B's start after");
    const int start = 1, end = 0;
    EXPECT_EQ(analyser->IsVEdgeEndChanged(a, end), split == 2);
    EXPECT_FALSE(analyser->IsVEdgeEndChanged(a, start));
    EXPECT_TRUE(analyser->IsVEdgeEndChanged(b, start));
    EXPECT_NEAR(b->GetSideRecord(t.g.face.get(), 0)->GetPCurve()->GetLimits().GetLow(), 0.05, 1e-9);
  }
}

// The extremities of the contours of the loop across the two patches, and of a closed square
// on the first patch, which has none.
TEST(KelM2TuvVContourExtremities, ExtremitiesAndTheirChecks) {
  struct Case {
    const char* name;
    std::function<void(LoopAcrossTwoPatches&, KelM2TuvTraceCapture&)> check;
  };
  const Case cases[] = {
      {"a closed contour",
       [](LoopAcrossTwoPatches& t, KelM2TuvTraceCapture&) {
         std::vector<KelM2TuvVEdge*> s = {t.g.VEdge(0, 0, {0.2, 0.1}, {0.3, 0.1}), t.g.VEdge(0, 0, {0.3, 0.1}, {0.3, 0.2}),
                                          t.g.VEdge(0, 0, {0.3, 0.2}, {0.2, 0.1})};
         for (size_t k = 0; k < s.size(); ++k) t.g.Chain(s[k], s[(k + 1) % s.size()]);
         KelM2TuvVContour* square = new KelM2TuvVContour(t.contourA->GetVFace(), s[0]);
         square->InsertVEdge(s[1], 0);
         square->InsertVEdge(s[2], 0);
         t.contourA->GetVFace()->GetContours()->Append(square);
         KelM2TuvVEdge* last = t.v[0];
         KelM2TuvVEdge* first = t.v[0];
         KelM2TuvPatchParam end, start;
         square->GetExtremities(last, end, first, start);
         EXPECT_EQ(last, nullptr);
         EXPECT_EQ(first, nullptr);
         EXPECT_EQ(square->GetExtremityPair(), nullptr);
         EXPECT_EQ(square->CheckExtremities(), 1);
         t.contourA->MakeBorder();
         EXPECT_FALSE(square->IsIncludingVCO(t.contourA));
         EXPECT_FALSE(t.contourA->IsIncludingVCO(square));
       }},
      {"an end moved inside the patch",
       [](LoopAcrossTwoPatches& t, KelM2TuvTraceCapture& capture) {
         EXPECT_EQ(t.contourA->CheckExtremities(), 1);
         KelM2TuvObjects failing;
         EXPECT_EQ(t.contourA->GetVFace()->CheckVContours(failing), 1);
         const KelM2TuvPatchParam end = t.End(t.contourA);
         EXPECT_FALSE(t.contourA->UpdateOneExtremity(t.v[2], end, t.g.At(0, 0, 0.5, 0.6)));
         ExpectParam(t.End(t.contourA), 0.5, 0.6, "the new end");
         EXPECT_EQ(t.contourA->CheckExtremities(), 0);
         EXPECT_TRUE(Has(capture.err, "::CheckExtremities() : Error on pp1 (0.500000,0.600000)")) << capture.err;
         EXPECT_EQ(t.contourA->GetVFace()->CheckVContours(failing), 0);
         ASSERT_EQ(failing.Size(), 1);
         EXPECT_EQ(failing[1], t.contourA);
       }},
      {"a parameter matching neither extremity",
       [](LoopAcrossTwoPatches& t, KelM2TuvTraceCapture&) {
         t.contourA->MakeExtremities();
         EXPECT_TRUE(t.contourA->UpdateOneExtremity(t.v[2], t.g.At(0, 0, 0.9, 0.5), t.g.At(0, 0, 0.5, 0.6)));
         EXPECT_TRUE(t.contourA->UpdateOneExtremity(t.v[1], t.End(t.contourA), t.g.At(0, 0, 0.5, 0.6)));
         ExpectParam(t.End(t.contourA), 1, 0.5, "the end");
         ExpectParam(t.Start(t.contourA), 1, 0.7, "the start");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    LoopAcrossTwoPatches t;
    c.check(t, capture);
  }
}

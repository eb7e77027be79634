#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "KelM2TuvEngineReports.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"

namespace {

using Bench = KelM2TuvVEdgeBench;

// A loop of the plane's face whose M edges run along the polylines given, each v-edge linked
// to the face and chained along its edge, with the sides given.
struct PlaneLoop {
  Bench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  std::vector<KelM2TuvEdge*> meds;
  PlaneLoop(const std::vector<std::vector<KelSurParam>>& lines, const std::vector<short>& sides) {
    for (size_t k = 0; k < lines.size(); ++k) {
      KelM2TuvEdge* med = b.Edge(lines[k]);
      Bench::LinkAlong(med, face);
      loop->AddEdge(med, sides[k]);
      meds.push_back(med);
    }
  }
  // Each MED with the one before it, the first with the last.
  void LinkAll() {
    const size_t n = meds.size();
    for (size_t k = 0; k < n; ++k) loop->LinkEdgesPublic(meds[k], meds[(k + n - 1) % n]);
  }
  double Tol2() const { return b.engine->GetTolPTIN2(); }
};

// The unit square, its third edge drawn backwards and run against the loop; the first edge of
// two v-edges.
PlaneLoop Square(short thirdSide) {
  return PlaneLoop({{{0, 0}, {0.5, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{0, 1}, {1, 1}}, {{0, 1}, {0, 0}}},
                   {1, 1, thirdSide, 1});
}

}  // namespace

// The chain of the face, followed in the loop's direction through each MED's side, goes once
// round the loop.
TEST(KelM2TuvLoopLinks, LinkedEdgesChainTheLoopInTheFace) {
  PlaneLoop t = Square(-1);
  t.LinkAll();
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  ASSERT_EQ(t.loop->MakeLVE(vedges, sides), 5);
  auto* v = static_cast<KelM2TuvVEdge*>(vedges[1]);
  for (int k = 1; k <= 5; ++k) {
    ASSERT_EQ(v, vedges[k]) << k;
    const int side = t.loop->GetMEDside_med(v->GetMEdge());
    v = side > 0 ? v->GetChainNext(t.face) : v->GetChainPrev(t.face);
  }
  EXPECT_EQ(v, vedges[1]);
}

// A gap is measured whatever the traces: the host's debug mode, which makes the error trace
// print, only adds its lines.
TEST(KelM2TuvLoopLinks, GapsBetweenLinkedEdges) {
  struct Case {
    double gapInTolCVIN;
    bool debug;
    int maxGapBearable;
    int warnings;
    const char* thrown;
  };
  const Case cases[] = {
      {0.5, true, 0, 0, ""},   {2, true, 0, 1, ""},     {200, true, 0, 1, ""}, {200, true, 1, 1, "InvalidDomainERR_410"},
      {2, false, 0, 1, ""},    {200, false, 1, 1, "InvalidDomainERR_410"}, {0.5, false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gapInTolCVIN);
    SCOPED_TRACE(c.debug);
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvTraceCapture capture;
    KelMathDebug::SetActive(c.debug);
    KelM2TuvVars::KelM2TuvMaxGapBearable = c.maxGapBearable;
    Bench probe;
    const double gap = c.gapInTolCVIN * probe.engine->GetTolCVIN();
    PlaneLoop t({{{0, 0}, {1, 0}}, {{1 + gap, 0}, {0, 1}}}, {1, 1});
    EXPECT_EQ(ThrownKey([&] { t.loop->LinkEdgesPublic(t.meds[1], t.meds[0]); }), c.thrown);
    const KelM2TuvEngineReports reports(*t.b.engine);
    ASSERT_EQ(reports.warnings.size(), static_cast<size_t>(c.warnings));
    if (c.warnings) {
      const KelError* warning = reports.warnings[0].error;
      ASSERT_NE(warning, nullptr);
      EXPECT_STREQ(warning->GetMsgId(), "EdgeGapInLoopERR_2001");
      char expected[64];
      std::snprintf(expected, sizeof expected, "( Distance =%g", gap);
      EXPECT_STREQ(warning->GetNLSDiagnosticParam(0), expected);
      EXPECT_EQ(Has(capture.err, "::LinkEdges : too_large_gap_1 : gap-toleranceCVIN"), c.debug);
    }
  }
}

// Any two ends within the tolerance connect the MEDs, whatever their sides.
TEST(KelM2TuvLoopLinks, EndsWithinTheToleranceAreConnected) {
  const short sides[][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s[0] * 10 + s[1]);
    for (const double factor : {0.5, 2.0}) {
      Bench probe;
      const double d = factor * std::sqrt(probe.engine->GetTolPTIN2());
      PlaneLoop t({{{0, 0}, {1, 0}}, {{1 + d, 0}, {0, d}}}, {s[0], s[1]});
      EXPECT_EQ(t.loop->CheckAndUpdateEdgesLinksThroughPoints(t.Tol2()), factor < 1 ? 1 : 0);
    }
  }
}

// A closed MED between p and q that touches the end of p only at the start of its third
// v-edge starts again there, chained anew along itself. The split mode is 0 while the side
// of MED 1 is undecided; once decided, the closed MED is left to the split.
TEST(KelM2TuvLoopLinks, AClosedEdgeIsTurnedToStartAtTheJunction) {
  for (const short firstSide : {2, 1}) {
    SCOPED_TRACE(firstSide);
    PlaneLoop t({{{-1, 2}, {0, 1}}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}, {{0, 1}, {-1, 2}}}, {firstSide, 1, 1});
    KelM2TuvEdge* closed = t.meds[1];
    std::vector<KelM2TuvVEdge*> before;
    for (int k = 1; k <= 4; ++k) before.push_back(Bench::VEdge(closed, k));
    EXPECT_EQ(t.loop->Get_apply_modeKelM2TuvSplitClosedEdges(), firstSide == 2 ? 0 : 1);
    const int result = t.loop->CheckAndUpdateEdgesLinksThroughPoints(t.Tol2());
    const int first = firstSide == 2 ? 2 : 0;  // the old position now first, 0-based
    EXPECT_EQ(result, firstSide == 2 ? 1 : 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Bench::VEdge(closed, k + 1), before[(first + k) % 4]) << k;
    if (firstSide != 2) continue;
    EXPECT_EQ(before[1]->GetChainNext(t.face), nullptr);
    EXPECT_EQ(before[2]->GetChainPrev(t.face), nullptr);
    EXPECT_EQ(before[2]->GetChainNext(t.face), before[3]);
    EXPECT_EQ(before[0]->GetChainNext(t.face), before[1]);
    EXPECT_EQ(before[3]->GetChainNext(t.face), before[0]);
  }
}

// The middle MED of three runs backwards though its side says forwards.
TEST(KelM2TuvLoopLinks, ASideThatBothNeighboursContradictIsFlipped) {
  for (const short firstSide : {1, 2}) {
    SCOPED_TRACE(firstSide);
    PlaneLoop t({{{0, 0}, {1, 0}}, {{1, 1}, {1, 0}}, {{1, 1}, {0, 0}}}, {firstSide, 1, 1});
    const int changed = t.loop->CorrectSides(100 * t.Tol2());
    EXPECT_EQ(changed, firstSide == 1 ? 1 : 0);
    EXPECT_EQ(t.loop->GetMEDside_ind(2), firstSide == 1 ? -1 : 1);
    EXPECT_EQ(t.meds[1]->IsToFilterForMatterSideCheck(), firstSide == 1 ? 2 : 0);
    EXPECT_EQ(t.loop->GetMEDside_ind(1), firstSide);
    EXPECT_EQ(t.loop->GetMEDside_ind(3), 1);
  }
}

TEST(KelM2TuvLoopLinks, VEdgeOrientationsAlongTheLoop) {
  {
    PlaneLoop t({}, {});
    EXPECT_EQ(t.loop->Check_VEDORI_ThroughPoints(t.Tol2()), 1);
  }
  for (const short third : {-1, 1}) {
    SCOPED_TRACE(third);
    KelM2TuvTraceCapture capture;
    PlaneLoop t = Square(third);
    EXPECT_EQ(t.loop->Check_VEDORI_ThroughPoints(t.Tol2()), third == -1 ? 1 : 0);
    EXPECT_EQ(Has(capture.err, "::Check_VEDORI_ThroughPoints : error"), third == 1);
  }
}

// The split rule reads only the first MED and the engine's mode.
TEST(KelM2TuvLoopLinks, ClosedEdgesAreSplitOnlyOnceTheFirstSideIsKnown) {
  struct Case {
    short side;
    bool degenerated, onSpec;
    int mode;
  };
  const Case cases[] = {{1, false, false, 1}, {-1, false, false, 1}, {2, false, false, 0},
                        {1, true, false, 0},  {1, false, true, 0}};
  for (const Case& c : cases) {
    PlaneLoop t({{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}}, {c.side, 1});
    t.meds[0]->SetDegenerated(c.degenerated ? 1 : 0);
    t.b.engine->SetOnSpecMPC(c.onSpec ? 1 : 0);
    EXPECT_EQ(t.loop->Get_apply_modeKelM2TuvSplitClosedEdges(), c.mode);
  }
  PlaneLoop empty({}, {});
  EXPECT_EQ(empty.loop->Get_apply_modeKelM2TuvSplitClosedEdges(), 0);
}

// A v-edge shorter than the point tolerance that ends the previous MED past the junction is
// dropped before the MEDs are chained.
TEST(KelM2TuvLoopLinks, ATinyEndVEdgeAtTheJunctionIsDropped) {
  Bench probe;
  const double tiny = 0.5 * probe.engine->GetTolPTIN();
  PlaneLoop t({{{0, 0}, {1, 0}, {1 + tiny, 0}}, {{1, 0}, {0, 1}}, {{0, 1}, {0, 0}}}, {1, 1, 1});
  KelM2TuvVEdge* kept = Bench::VEdge(t.meds[0], 1);
  t.loop->LinkEdgesPublic(t.meds[1], t.meds[0]);
  ASSERT_EQ(t.meds[0]->GetVEdgesSize(), 1);
  EXPECT_EQ(Bench::VEdge(t.meds[0], 1), kept);
  EXPECT_EQ(kept->GetChainNext(t.face), Bench::VEdge(t.meds[1], 1));
  EXPECT_EQ(Bench::VEdge(t.meds[1], 1)->GetChainPrev(t.face), kept);
}

// Junctions that cannot be restored are reported on the error trace, the loop's MEDs untouched.
TEST(KelM2TuvLoopLinks, AnUnrestoredJunctionIsReported) {
  KelM2TuvTraceCapture capture;
  PlaneLoop t({{{0, 0}, {1, 0}}, {{2, 0}, {0, 1}}}, {1, 1});
  EXPECT_EQ(t.loop->CheckAndUpdateEdgesLinksThroughPoints(t.Tol2()), 0);
  EXPECT_TRUE(Has(capture.err, "::CheckAndUpdateEdgesLinksThroughPoints : connexity_not_restored_1"));
  EXPECT_TRUE(Has(capture.err, "::CheckAndUpdateEdgesLinksThroughPoints_KO : error"));
  EXPECT_TRUE(Has(capture.out, "::CAUELTPB : loop_has_MEDs_not_linked")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " : gap_MED_MED = ")) << capture.out;
}

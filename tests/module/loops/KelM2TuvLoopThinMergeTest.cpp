#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvPCurve.h"
#include "KelMathPoint.h"
#include "KelPCurve.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThinShellBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVertex.h"
#include "KelThinStripModels.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The strips are a tenth of the factory's resolution wide.
constexpr double kWidth = 1.0e-4;
using Uses = KelPlanarShellModel::LoopUses;

std::vector<KelM2TuvEdge*> Meds(const KelM2TuvLoop* loop) {
  std::vector<KelM2TuvEdge*> meds;
  for (int i = 1; i <= loop->GetNbEdges(); ++i) meds.push_back(loop->GetMED_ind(i));
  return meds;
}
std::vector<int> Sides(const KelM2TuvLoop* loop) {
  std::vector<int> sides;
  for (int i = 1; i <= loop->GetNbEdges(); ++i) sides.push_back(loop->GetMEDside_ind(i));
  return sides;
}

// The fixtures' strips, a tenth of the resolution wide.
void TwoEdgeStrip(KelPlanarShellModel& m, bool arcAlong = false, bool withAbove = true) {
  KelBuildTwoEdgeStrip(m, kWidth, arcAlong, withAbove);
}
void FourEdgeStrip(KelPlanarShellModel& m, bool topRightward = false, bool withNeighbours = true,
                   bool withAbove = true) {
  KelBuildFourEdgeStrip(m, kWidth, topRightward, withNeighbours, withAbove);
}
void PointedStrip(KelPlanarShellModel& m) { KelBuildPointedStrip(m, kWidth); }
void TwoAdjacentStrips(KelPlanarShellModel& m) { KelBuildTwoAdjacentStrips(m, kWidth); }

// Every MED of the loop names it among its incident loops.
void ExpectIncidentTo(const KelM2TuvLoop* loop) {
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    KelM2TuvEdge* med = loop->GetMED_ind(i);
    ASSERT_NE(med, nullptr);
    EXPECT_TRUE(med->GetIncidentLoop(1) == loop || med->GetIncidentLoop(2) == loop) << "MED " << i;
  }
}

// The loop closes through the oriented ends of its MEDs' v-edges.
void ExpectChained(KelM2TuvLoop* loop) {
  EXPECT_EQ(loop->CheckAndUpdateEdgesLinksThroughPoints(loop->GetContext().resolutionSquare), 1);
}

bool IsChildOf(const KelM2TuvEdge* med, const KelM2TuvEdge* ancestor) {
  return med->GetAncestorSplit() == ancestor && ancestor->GetChildrenSplit() &&
         ancestor->GetChildrenSplit()->Locate(med) > 0;
}

// The strip of two edges: one artificial MED, made of the two neighbours' M p-curves, takes the
// place of s below and of the arc above; when the arc runs against s its side below is the
// opposite of the old one. Its v-edge is the shared edge of both faces, which go on through
// levels 4 to 6.
TEST(KelM2TuvLoopThinMerge, ATwoEdgeStripBecomesOneSharedEdgeOfItsNeighbours) {
  struct Case {
    const char* name;
    bool arcAlong;
    int sideBelow, sideAbove;
  };
  const Case cases[] = {{"arc against s", false, 1, -1}, {"arc along s", true, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvTraceCapture capture;
    KelM2TuvThinShellBench t;
    TwoEdgeStrip(t.model, c.arcAlong);
    t.model.Build();
    EXPECT_EQ(t.RunLevels(0, 3), std::vector<std::string>(3, ""));
    ASSERT_EQ(t.Loop(1)->GetThinStatus(), 1);
    KelM2TuvEdge* artificial = t.Loop(0)->GetMED_ind(1);
    ASSERT_NE(artificial, nullptr);
    EXPECT_EQ(artificial->GetId(), 0u);
    EXPECT_EQ(t.Loop(2)->GetMED_ind(1), artificial);
    EXPECT_EQ(Meds(t.Loop(0)), (std::vector<KelM2TuvEdge*>{artificial, t.Edge(4), t.Edge(3), t.Edge(2)}));
    EXPECT_EQ(Meds(t.Loop(2)), (std::vector<KelM2TuvEdge*>{artificial, t.Edge(5), t.Edge(6), t.Edge(7)}));
    EXPECT_EQ(Sides(t.Loop(0))[0], c.sideBelow);
    EXPECT_EQ(Sides(t.Loop(2))[0], c.sideAbove);
    EXPECT_EQ(artificial->GetIncidentLoop(1), t.Loop(0));
    EXPECT_EQ(artificial->GetIncidentLoop(2), t.Loop(2));
    EXPECT_EQ(artificial->GetPCurvesSize(), 2);
    EXPECT_EQ(artificial->GetVEdgesSize(), 1);
    EXPECT_TRUE(IsChildOf(artificial, t.Edge(0)));
    // The strip keeps its own MEDs, now used by it alone.
    EXPECT_EQ(Meds(t.Loop(1)), (std::vector<KelM2TuvEdge*>{t.Edge(0), t.Edge(1)}));
    for (int f : {0, 1, 2}) ExpectIncidentTo(t.Loop(f));
    for (int f : {0, 2}) ExpectChained(t.Loop(f));
    EXPECT_EQ(t.RunLevels(4, 6, {0, 2}), std::vector<std::string>(2, ""));
  }
}

// With "KelM2Tuv_sameBehaviourTF2TFN" set the two-edge strip's side lists are sorted and chained
// as a longer strip's are: the same shared edge comes out.
TEST(KelM2TuvLoopThinMerge, ATwoEdgeStripSortedLikeALongerOneGivesTheSameSharedEdge) {
  setenv("KelM2Tuv_sameBehaviourTF2TFN", "1", 1);
  KelM2TuvTraceCapture capture;
  KelM2TuvThinShellBench t;
  TwoEdgeStrip(t.model);
  t.model.Build();
  EXPECT_EQ(t.RunLevels(0, 3), std::vector<std::string>(3, ""));
  KelM2TuvEdge* artificial = t.Loop(0)->GetMED_ind(1);
  ASSERT_NE(artificial, nullptr);
  EXPECT_EQ(artificial->GetId(), 0u);
  EXPECT_EQ(t.Loop(2)->GetMED_ind(1), artificial);
  EXPECT_EQ(Sides(t.Loop(0))[0], 1);
  EXPECT_EQ(Sides(t.Loop(2))[0], -1);
  for (int f : {0, 2}) ExpectChained(t.Loop(f));
  EXPECT_EQ(t.RunLevels(4, 6, {0, 2}), std::vector<std::string>(2, ""));
}

// The strip of four edges: its long sides pair across it into one new MED, which replaces each
// in its neighbour in place, the run of the loop kept; the short sides on the border stay with
// the strip. The artificial MED keeps no v-edge and no loop.
TEST(KelM2TuvLoopThinMerge, AFourEdgeStripGivesOneNewMedPerPairOfOldMeds) {
  KelM2TuvTraceCapture capture;
  KelM2TuvThinShellBench t;
  FourEdgeStrip(t.model);
  t.model.Build();
  EXPECT_EQ(t.RunLevels(0, 3), std::vector<std::string>(3, ""));
  KelM2TuvEdge* shared = t.Loop(0)->GetMED_ind(3);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetId(), 0u);
  EXPECT_EQ(Meds(t.Loop(0)), (std::vector<KelM2TuvEdge*>{t.Edge(0), t.Edge(1), shared, t.Edge(3)}));
  EXPECT_EQ(Meds(t.Loop(2)), (std::vector<KelM2TuvEdge*>{shared, t.Edge(7), t.Edge(8), t.Edge(9)}));
  EXPECT_EQ(Sides(t.Loop(0)), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(Sides(t.Loop(2)), (std::vector<int>{-1, 1, 1, 1}));
  ASSERT_EQ(shared->GetVEdgesSize(), 1);
  EXPECT_EQ(static_cast<KelM2TuvVEdge*>((*shared->GetLVE())[1])->GetMEdge(), shared);
  EXPECT_TRUE(IsChildOf(shared, t.Edge(2)));
  for (int e : {4, 6}) {
    EXPECT_EQ(t.Edge(e)->GetNbIncidentLoop(), 1) << e;
    EXPECT_EQ(t.Edge(e)->GetIncidentLoop(1), t.Loop(1)) << e;
  }
  KelM2TuvObjects* children = t.Edge(2)->GetChildrenSplit();
  ASSERT_NE(children, nullptr);
  ASSERT_EQ(children->Size(), 2);
  auto* artificial = static_cast<KelM2TuvEdge*>((*children)[1] == shared ? (*children)[2] : (*children)[1]);
  EXPECT_EQ(artificial->GetLVE(), nullptr);
  EXPECT_EQ(t.Loop(0)->Contains_med(artificial), 0);
  EXPECT_EQ(t.Loop(2)->Contains_med(artificial), 0);
  for (int f : {0, 1, 2}) ExpectIncidentTo(t.Loop(f));
  for (int f : {0, 2}) ExpectChained(t.Loop(f));
  EXPECT_EQ(t.RunLevels(4, 6, {0, 2}), std::vector<std::string>(2, ""));
  // The short sides went to points: each one's ends, w apart, now share one host vertex; the
  // strip's ends, a unit apart, and the squares' far corners keep their own.
  auto vertex = [&](int v) { return dynamic_cast<KelM2TuvVertex*>(t.model.vertices[static_cast<size_t>(v)]->GetM2Tuv()); };
  EXPECT_TRUE(vertex(2)->SharesHostVertexWith(vertex(5)));
  EXPECT_TRUE(vertex(3)->SharesHostVertexWith(vertex(4)));
  EXPECT_FALSE(vertex(2)->SharesHostVertexWith(vertex(3)));
  for (int far : {0, 1, 6, 7})
    for (int corner : {2, 3}) EXPECT_FALSE(vertex(far)->SharesHostVertexWith(vertex(corner))) << far << " " << corner;
}

// Sides of two edges each, meeting two neighbours each: the left halves make one new MED for
// the left faces, the right halves another for the right faces, each holding the v-edges of its
// pair whatever the merge cut them into.
TEST(KelM2TuvLoopThinMerge, SidesMeetingTwoNeighboursEachGiveOneNewMedPerPair) {
  KelM2TuvTraceCapture capture;
  KelM2TuvThinShellBench t;
  PointedStrip(t.model);
  t.model.Build();
  EXPECT_EQ(t.RunLevels(0, 3), std::vector<std::string>(5, ""));
  ASSERT_EQ(t.Loop(2)->GetThinStatus(), 1);
  KelM2TuvEdge* left = t.Loop(0)->GetMED_ind(3);
  KelM2TuvEdge* right = t.Loop(1)->GetMED_ind(3);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NE(left, right);
  EXPECT_EQ(t.Loop(4)->GetMED_ind(1), left);
  EXPECT_EQ(t.Loop(3)->GetMED_ind(1), right);
  EXPECT_EQ(Sides(t.Loop(0))[2], 1);
  EXPECT_EQ(Sides(t.Loop(1))[2], 1);
  EXPECT_EQ(Sides(t.Loop(3))[0], -1);
  EXPECT_EQ(Sides(t.Loop(4))[0], -1);
  for (KelM2TuvEdge* med : {left, right}) {
    EXPECT_GE(med->GetVEdgesSize(), 1);
    for (int i = 1; i <= med->GetVEdgesSize(); ++i)
      EXPECT_EQ(static_cast<KelM2TuvVEdge*>((*med->GetLVE())[i])->GetMEdge(), med);
  }
  EXPECT_TRUE(IsChildOf(left, t.Edge(0)));
  EXPECT_TRUE(IsChildOf(right, t.Edge(1)));
  for (int f : {0, 1, 3, 4}) {
    ExpectIncidentTo(t.Loop(f));
    ExpectChained(t.Loop(f));
  }
  EXPECT_EQ(t.RunLevels(4, 6, {0, 1, 3, 4}), std::vector<std::string>(4, ""));
}

// The side lists of the four-edge strip, gathered before the merge: each side's neighbouring
// p-curve, mapped to its old MED; list 1 reversed when the two sides run opposite ways, kept
// when their starts coincide.
TEST(KelM2TuvLoopThinMerge, TheSideListsRunTheSameWay) {
  for (const bool topRightward : {false, true}) {
    SCOPED_TRACE(topRightward);
    KelM2TuvTraceCapture capture;
    KelM2TuvThinShellBench t;
    FourEdgeStrip(t.model, topRightward);
    t.model.Build();
    EXPECT_EQ(t.RunLevels(0, 2), std::vector<std::string>(3, ""));
    KelM2TuvLoop* strip = t.Loop(1);
    ASSERT_EQ(strip->GetThinStatus(), 1);
    KelM2TuvEdge artificial(strip->GetEngine(), nullptr, 0);
    KelListPtrKelPCurve list1, list2;
    KelRawCollint orientations[2];
    KelGevHashTableWithAssoc pcToOldMed;
    strip->Get_TPLtuvpc_forThinLoop(&artificial, &list1, &list2, orientations, 4, 1, &pcToOldMed);
    ASSERT_EQ(list1.Size(), 1);
    ASSERT_EQ(list2.Size(), 1);
    EXPECT_EQ(list1[1]->GetSurface(), t.model.planes[0]);
    EXPECT_EQ(list2[1]->GetSurface(), t.model.planes[2]);
    EXPECT_EQ(orientations[0][1], topRightward ? 1 : -1);
    EXPECT_EQ(orientations[1][1], 1);
    EXPECT_EQ(pcToOldMed.LocateAssoc(list1[1]), t.Edge(2));
    EXPECT_EQ(pcToOldMed.LocateAssoc(list2[1]), t.Edge(5));
    // Nothing was replaced yet: that is the rebuild's work.
    EXPECT_EQ(Meds(t.Loop(0))[2], t.Edge(2));
  }
}

// Turning a chain by one curve and reversing it: the face below the four-edge strip is a
// closed chain of four p-curves.
TEST(KelM2TuvLoopThinMerge, AChainTurnsByOneCurveAndReverses) {
  KelM2TuvThinShellBench t;
  FourEdgeStrip(t.model);
  t.model.Build();
  EXPECT_EQ(t.RunLevels(0, 0), std::vector<std::string>(3, ""));
  KelM2TuvLoop* below = t.Loop(0);
  KelListPtrKelPCurve chain;
  KelRawCollint orientations;
  for (int i = 1; i <= 4; ++i) {
    KelListPtrKelPCurve pcurves;
    KelRawCollint own;
    static_cast<KelM2TuvPCurve*>((*below->GetMED_ind(i)->GetLPC())[1])->GetTuvPCurves(pcurves, own);
    chain.Append(pcurves[1]);
    orientations.Append(below->GetMEDside_ind(i));
  }
  const std::vector<KelPCurve*> original{chain[1], chain[2], chain[3], chain[4]};
  KelMathPoint ends[2];
  below->ShiftList(&chain, orientations, ends);
  EXPECT_EQ((std::vector<KelPCurve*>{chain[1], chain[2], chain[3], chain[4]}),
            (std::vector<KelPCurve*>{original[1], original[2], original[3], original[0]}));
  EXPECT_EQ((std::vector<int>{orientations[1], orientations[2], orientations[3], orientations[4]}),
            (std::vector<int>{1, -1, 1, 1}));
  // The chain now starts at (1, -1), the end of the right side, and ends there too.
  EXPECT_NEAR(ends[0].DistanceTo(KelMathPoint(1, -1, 0)), 0, 1e-12);
  EXPECT_NEAR(ends[1].DistanceTo(KelMathPoint(1, -1, 0)), 0, 1e-12);
  KelM2TuvLoop::ReverseList(&chain, orientations);
  EXPECT_EQ((std::vector<KelPCurve*>{chain[1], chain[2], chain[3], chain[4]}),
            (std::vector<KelPCurve*>{original[0], original[3], original[2], original[1]}));
  EXPECT_EQ((std::vector<int>{orientations[1], orientations[2], orientations[3], orientations[4]}),
            (std::vector<int>{-1, -1, 1, -1}));
}

// The union of two adjacent two-edge strips: one artificial MED, from the neighbours above and
// below, replaces both outer arcs; the second strip is left as rebuilt by its neighbour.
TEST(KelM2TuvLoopThinMerge, AThinUnionBecomesOneSharedEdgeOfTheFacesAroundIt) {
  KelM2TuvTraceCapture capture;
  KelM2TuvThinShellBench t;
  TwoAdjacentStrips(t.model);
  t.model.Build();
  EXPECT_EQ(t.RunLevels(0, 3), std::vector<std::string>(4, ""));
  EXPECT_EQ(t.Loop(1)->GetThinStatus(), 4);
  EXPECT_EQ(t.Loop(2)->GetThinStatus(), 0);
  KelM2TuvEdge* artificial = t.Loop(0)->GetMED_ind(1);
  ASSERT_NE(artificial, nullptr);
  EXPECT_EQ(artificial->GetId(), 0u);
  EXPECT_EQ(t.Loop(3)->GetMED_ind(3), artificial);
  EXPECT_EQ(Sides(t.Loop(0))[0], 1);
  EXPECT_EQ(Sides(t.Loop(3))[2], -1);
  EXPECT_EQ(artificial->GetVEdgesSize(), 1);
  for (int f : {0, 3}) {
    ExpectIncidentTo(t.Loop(f));
    ExpectChained(t.Loop(f));
  }
  EXPECT_EQ(t.RunLevels(4, 6, {0, 3}), std::vector<std::string>(2, ""));
}

// A two-edge strip on the border of the shell: its shared edge is made in its one neighbour.
TEST(KelM2TuvLoopThinMerge, ABorderStripHasItsSharedEdgeMadeInItsNeighbour) {
  KelM2TuvTraceCapture capture;
  KelM2TuvThinShellBench t;
  TwoEdgeStrip(t.model, false, false);
  t.model.Build();
  EXPECT_EQ(t.RunLevels(0, 3), std::vector<std::string>(2, ""));
  ASSERT_EQ(t.Loop(1)->GetThinStatus(), 1);
  EXPECT_EQ(t.Loop(0)->GetMED_ind(1), t.Edge(0));
  EXPECT_GE(t.Edge(0)->GetVEdgesSize(), 1);
  ExpectChained(t.Loop(0));
  EXPECT_EQ(t.RunLevels(4, 6, {0}), std::vector<std::string>(1, ""));
}

// The failures of the rebuild, each an internal error with its message; the loops touched still
// hold only MEDs that name them, and the artificial MED of a failed rebuild is gone from every
// loop and from its ancestor's children.
TEST(KelM2TuvLoopThinMerge, AFailedRebuildIsReportedAndLeavesEveryLoopConsistent) {
  {
    SCOPED_TRACE("no neighbour");
    KelM2TuvTraceCapture capture;
    KelM2TuvThinShellBench t;
    FourEdgeStrip(t.model, false, false);
    t.model.Build();
    EXPECT_EQ(t.RunLevels(0, 2), std::vector<std::string>(1, ""));
    // Alone in its shell it is never found thin; told it is, it has nobody to merge into.
    EXPECT_EQ(t.Loop(0)->GetThinStatus(), -1);
    t.Loop(0)->SetThinStatus(1);
    EXPECT_EQ(KelM2TuvThinShellBench::ThrownKey(GevTkCompatCtx([&] { t.Loop(0)->MakeEdgesFromInvalidLoop(); })),
              "MiscErrorERR_300");
    EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::MakeEdgesFromInvalidLoop : face with no topological link to another "
                                 "MFA."))
        << capture.err;
  }
  {
    SCOPED_TRACE("one neighbour and no edge to build");
    KelM2TuvTraceCapture capture;
    KelM2TuvThinShellBench t;
    FourEdgeStrip(t.model, false, true, false);
    t.model.Build();
    EXPECT_EQ(t.RunLevels(0, 3), (std::vector<std::string>{"", "MiscErrorERR_300"}));
    EXPECT_EQ(t.Loop(1)->GetThinStatus(), 1);
    EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::HandleBorderThinFace : could not handle border thin face"))
        << capture.err;
    EXPECT_EQ(Meds(t.Loop(0))[2], t.Edge(2));
    for (int f : {0, 1}) ExpectIncidentTo(t.Loop(f));
  }
  {
    SCOPED_TRACE("one neighbouring M p-curve");
    KelM2TuvTraceCapture capture;
    KelM2TuvThinShellBench t;
    TwoEdgeStrip(t.model);
    t.model.Build();
    EXPECT_EQ(t.RunLevels(0, 2), std::vector<std::string>(3, ""));
    // s made beforehand in the face below: only the arc's neighbour is left to merge.
    ASSERT_EQ(t.Edge(0)->Make(t.Face(0)), 1);
    EXPECT_EQ(t.RunLevel(1, 3), "MiscErrorERR_300");
    EXPECT_TRUE(Has(capture.err, "::FindAdjMPC : VED(s) already created for MED")) << capture.err;
    EXPECT_TRUE(Has(capture.err, "::Get_TPLtuvpc_forThinLoop : warning : less than 2 adjacent MPC. border?"));
    EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::MakeEdgesFromInvalidLoop : err nbLmpc < 2"));
    // The arc had been replaced above by the artificial MED, which is gone again.
    EXPECT_EQ(Meds(t.Loop(2)), (std::vector<KelM2TuvEdge*>{t.Edge(5), t.Edge(6), t.Edge(7)}));
    EXPECT_EQ(t.Edge(1)->GetChildrenSplit() ? t.Edge(1)->GetChildrenSplit()->Size() : 0, 0);
    EXPECT_EQ(Meds(t.Loop(0))[0], t.Edge(0));
    for (int f : {0, 1, 2}) ExpectIncidentTo(t.Loop(f));
  }
  {
    SCOPED_TRACE("more than two neighbouring M p-curves");
    KelM2TuvTraceCapture capture;
    KelM2TuvThinShellBench t;
    TwoEdgeStrip(t.model);
    t.model.AddExtraPCurve(0, 0);
    t.model.Build();
    EXPECT_EQ(t.RunLevels(0, 2), std::vector<std::string>(3, ""));
    KelM2TuvLoop* strip = t.Loop(1);
    // Counted beyond the array, never written there.
    KelM2TuvPCurve* two[2] = {nullptr, nullptr};
    EXPECT_EQ(strip->FindAdjMPC(two, 2, 1), 3);
    EXPECT_NE(two[0], nullptr);
    EXPECT_NE(two[1], nullptr);
    strip->SetThinStatus(1);
    EXPECT_EQ(t.RunLevel(1, 3), "MiscErrorERR_300");
    EXPECT_TRUE(Has(capture.err, "::Get_TPLtuvpc_forThinLoop : error : more than 2 adjacent MPC (not manifold?)"));
    EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::MakeEdgesFromInvalidLoop : err nbLmpc < 2"));
    EXPECT_EQ(Meds(t.Loop(0))[0], t.Edge(0));
    EXPECT_EQ(Meds(t.Loop(2))[0], t.Edge(1));
    for (int f : {0, 1, 2}) ExpectIncidentTo(t.Loop(f));
  }
}

}  // namespace

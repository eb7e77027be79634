#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"

namespace {

// A closed MED of three v-edges round the triangle (0, 0), (1, 0), (0, 1) at position 3 of a
// four-MED loop of a face of the plane z = 0, side -1; the MED before it ends at (0, 0).
struct ClosedMEDLoop {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* closed = b.Edge({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  KelM2TuvEdge* meds[4] = {};
  double tol2 = b.engine->GetTolPTIN2();
  ClosedMEDLoop() {
    meds[0] = b.Edge({{3, 3}, {2, 2}});
    meds[1] = b.Edge({{2, 2}, {0, 0}});
    meds[2] = closed;
    meds[3] = b.Edge({{0, 0}, {3, 3}});
    for (int i = 0; i < 4; ++i) loop->AddEdge(meds[i], i == 2 ? -1 : 1);
    KelM2TuvVEdgeBench::LinkAlong(closed, face);
  }
  void ExpectSplitInPlace() const {
    ASSERT_TRUE(closed->HasSplitHistory());
    ASSERT_EQ(loop->GetNbEdges(), 6);
    EXPECT_EQ(loop->Contains_med(closed), 0);
    const KelM2TuvObjects* children = closed->GetChildrenSplit();
    for (int k = 3; k <= 5; ++k) {
      EXPECT_NE(children->Locate(loop->GetMED_ind(k)), 0) << k;
      EXPECT_EQ(loop->GetMEDside_ind(k), -1) << k;
    }
    EXPECT_EQ(loop->GetMED_ind(6), meds[3]);
  }
};

}  // namespace

TEST(KelM2TuvExoticManager, TheEdgeFormsCarryTheEdgeAndTheLoops) {
  EXPECT_EQ(CreateM2TuvExoticManager(nullptr), nullptr);
  KelM2TuvObjects loops;
  EXPECT_EQ(CreateM2TuvExoticManager(nullptr, &loops), nullptr);
  ClosedMEDLoop t;
  std::unique_ptr<KelM2TuvExoticManager> bare(CreateM2TuvExoticManager(t.closed));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetM2TuvObjectTp(), 28);
  EXPECT_STREQ(bare->TraceNameChar(), "EXM");
  EXPECT_EQ(bare->GetEngine(), t.closed->GetEngine());
  EXPECT_EQ(bare->GetEdge(), t.closed);
  EXPECT_EQ(bare->GetFace(), nullptr);
  EXPECT_EQ(bare->GetLoops(), nullptr);
  EXPECT_FALSE(bare->HasUGData());
  EXPECT_EQ(bare->GetResult(), 0);
  {
    loops.Append(t.loop);
    std::unique_ptr<KelM2TuvExoticManager> withLoops(CreateM2TuvExoticManager(t.closed, &loops));
    ASSERT_NE(withLoops, nullptr);
    EXPECT_EQ(withLoops->GetLoops(), &loops);
  }
  // The loops outlive their manager.
  ASSERT_EQ(loops.Size(), 1);
  EXPECT_EQ(loops[1], t.loop);
}

// Both roads split the closed MED and put its children in its place, with its side.
TEST(KelM2TuvLoopSplit, AClosedMEDOfThreeVEdgesBecomesThreeMEDsOfTheLoop) {
  for (bool newRoad : {true, false}) {
    SCOPED_TRACE(newRoad);
    ClosedMEDLoop t;
    KelM2TuvObjects split;
    if (newRoad) {
      KelM2TuvObjects candidates;
      ASSERT_EQ(t.loop->Select_MED_candidates_SplitEdge(t.tol2, 0, candidates), 1);
      EXPECT_EQ(candidates[1], t.closed);
      EXPECT_EQ(t.loop->SplitClosedEdges_NEW(candidates, t.tol2, split), 1);
      ASSERT_EQ(split.Size(), 1);
      EXPECT_EQ(t.loop->Update_Splitted_MEDs_NEW(t.tol2, split), 1);
    } else {
      EXPECT_TRUE(t.loop->SplitClosedEdges_OLD(t.face, t.tol2, split, "::L4MakeLoopsOnSpec"));
      ASSERT_EQ(split.Size(), 1);
      EXPECT_TRUE(t.loop->Update_Splitted_MEDs_OLD(t.tol2, split));
    }
    t.ExpectSplitInPlace();
  }
}

// The first face splits a MED it shares and updates both loops; the second face finds only
// children, which are open.
TEST(KelM2TuvLoopSplit, ASharedClosedMEDIsSplitOnceByTheFirstFace) {
  ClosedMEDLoop t;
  KelM2TuvLoop* second = t.b.Loop(t.b.Face());
  second->AddEdge(t.closed, 1);
  KelM2TuvObjects candidates, split;
  t.loop->Select_MED_candidates_SplitEdge(t.tol2, 0, candidates);
  ASSERT_EQ(t.loop->SplitClosedEdges_NEW(candidates, t.tol2, split), 1);
  ASSERT_EQ(t.loop->Update_Splitted_MEDs_NEW(t.tol2, split), 1);
  t.ExpectSplitInPlace();
  ASSERT_EQ(second->GetNbEdges(), 3);
  EXPECT_EQ(second->Contains_med(t.closed), 0);
  EXPECT_EQ(second->Select_MED_candidates_SplitEdge(t.tol2, 0, candidates), 0);
  EXPECT_EQ(second->SplitClosedEdges_NEW(candidates, t.tol2, split), 1);
  EXPECT_EQ(split.Size(), 0);
  EXPECT_EQ(second->Update_Splitted_MEDs_NEW(t.tol2, split), 1);
}

// A closed MED of one v-edge: nothing to split on the NEW road; on the OLD one the split is
// refused, nothing is listed, and the loop still had a closed MED. With every MED a candidate
// the open ones of one v-edge stay too.
TEST(KelM2TuvLoopSplit, AClosedMEDOfOneVEdgeIsNotSplit) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 10;  // method traces
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* loop = b.Loop(b.Face());
  KelM2TuvEdge* single = b.Edge({{0, 0}, {1, 0}});
  single->SetClosure(1);
  KelM2TuvEdge* open = b.Edge({{1, 0}, {0, 0}});
  loop->AddEdge(single, 1);
  loop->AddEdge(open, 1);
  KelM2TuvObjects candidates, split;
  ASSERT_EQ(loop->Select_MED_candidates_SplitEdge(1e-6, 1, candidates), 2);
  EXPECT_EQ(loop->SplitClosedEdges_NEW(candidates, 1e-6, split), 1);
  EXPECT_EQ(split.Size(), 0);
  EXPECT_TRUE(Has(capture.out, " to_split : IsClosed_1 : no_need_to_split__OK")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " to_split : IsClosed_0 : no_need_to_split__OK")) << capture.out;
  EXPECT_TRUE(loop->SplitClosedEdges_OLD(nullptr, 1e-6, split, "::L4MakeLoopsOnSpec"));
  EXPECT_EQ(split.Size(), 0);
  EXPECT_EQ(single->GetVEdgesSize(), 1);
  EXPECT_FALSE(single->HasSplitHistory());
  EXPECT_EQ(loop->GetNbEdges(), 2);

  const KelM2TuvObjects none;
  EXPECT_EQ(loop->SplitClosedEdges_NEW(none, 1e-6, split), 1);
  EXPECT_EQ(loop->Update_Splitted_MEDs_NEW(1e-6, none), 1);
}

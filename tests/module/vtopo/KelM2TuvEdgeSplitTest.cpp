#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeSplit.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectStream.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjectStreamFollow.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelEdge.h"
#include "KelTopCubeFixture.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

KelM2TuvVEdge* VEdge(const KelM2TuvEdge* edge, int position) { return KelM2TuvVEdgeBench::VEdge(edge, position); }

KelM2TuvEdge* Child(const KelM2TuvEdge* edge, int position) {
  return static_cast<KelM2TuvEdge*>((*edge->GetChildrenSplit())[position]);
}

// A loop of four MEDs in a face of the plane z = 0: MED 2 is closed, three v-edges round the
// triangle A (0, 0), B (1, 0), C (0, 1), at the given side; MED 1 ends where given. MEDs 3 and
// 4 are plain edges elsewhere: only the MED before the split one is read.
struct ClosedInLoop {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* closed = b.Edge({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  KelM2TuvEdge* meds[4] = {};
  std::vector<KelM2TuvVEdge*> vedges;
  ClosedInLoop(short side, const KelSurParam& previousEnd) {
    meds[0] = b.Edge({{2, 2}, previousEnd});
    meds[1] = closed;
    meds[2] = b.Edge({{5, 5}, {6, 5}});
    meds[3] = b.Edge({{6, 5}, {5, 5}});
    for (int i = 0; i < 4; ++i) loop->AddEdge(meds[i], i == 1 ? side : 1);
    KelM2TuvVEdgeBench::LinkAlong(closed, face);
    for (int i = 1; i <= 3; ++i) vedges.push_back(VEdge(closed, i));
    closed->SetSharpness(3, -4);
  }
  // The child made on v-edge i (1-based).
  KelM2TuvEdge* ChildOn(int i) const { return vedges[static_cast<size_t>(i - 1)]->GetMEdge(); }
  void ExpectLoop(const std::vector<KelM2TuvEdge*>& order, const std::vector<short>& sides) const {
    ASSERT_EQ(loop->GetNbEdges(), static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(loop->GetMED_ind(static_cast<int>(i + 1)), order[i]) << i;
      EXPECT_EQ(loop->GetMEDside_ind(static_cast<int>(i + 1)), sides[i]) << i;
    }
  }
  bool Update() const {
    KelM2TuvObjects loops;
    loops.Append(loop);
    return KelM2TuvEdgeSplit(closed).UpdateLoops(&loops, b.engine->GetTolPTIN2());
  }
};

}  // namespace

// The children enter the loop at the one that starts where the previous MED ends: forwards
// they keep the cycle's order from there, backwards they run it the other way.
TEST(KelM2TuvEdgeSplit, TheChildrenReplaceTheClosedMEDInTheLoopsOrder) {
  struct Case {
    short side;
    KelSurParam previousEnd;
    std::vector<int> children;  // the children list after the update, by v-edge
    std::vector<int> inLoop;    // the children in the loop, by v-edge
  };
  const Case cases[] = {{1, {1, 0}, {2, 3, 1}, {2, 3, 1}}, {-1, {0, 1}, {3, 1, 2}, {2, 1, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ClosedInLoop t(c.side, c.previousEnd);
    bool done = false;
    EXPECT_EQ(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_NEW(done), 1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(t.closed->HasSplitHistory());
    EXPECT_EQ(t.closed->GetLVE(), nullptr);
    ASSERT_EQ(t.closed->GetChildrenSplit()->Size(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Child(t.closed, i), t.ChildOn(i)) << i;
    EXPECT_TRUE(t.Update());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Child(t.closed, i), t.ChildOn(c.children[i - 1])) << i;
    std::vector<KelM2TuvEdge*> order = {t.meds[0]};
    for (int k : c.inLoop) order.push_back(t.ChildOn(k));
    order.push_back(t.meds[2]);
    order.push_back(t.meds[3]);
    t.ExpectLoop(order, {1, c.side, c.side, c.side, 1, 1});
    // Unlinked from the face: each v-edge is its child's alone now.
    for (KelM2TuvVEdge* v : t.vedges) {
      EXPECT_EQ(v->GetChainPrev(t.face), nullptr);
      EXPECT_EQ(v->GetChainNext(t.face), nullptr);
    }
  }
}

// Each child is an edge of its own v-edge, open, of no key, with the parent's sharpness,
// loops and degeneration, and the parent as ancestor; a split edge is split once.
TEST(KelM2TuvEdgeSplit, EachChildTakesOverTheParentsData) {
  ClosedInLoop t(1, {1, 0});
  KelM2TuvLoop* other = t.b.Loop(t.b.Face());
  other->AddEdge(t.closed, -1);
  ASSERT_TRUE(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_OLD());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    KelM2TuvEdge* child = t.ChildOn(i);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child, t.closed);
    EXPECT_EQ(child->GetId(), 0u);
    EXPECT_EQ(child->GetClosure(), 0);
    EXPECT_TRUE(child->HasSplitHistory());
    EXPECT_EQ(child->GetAncestorSplit(), t.closed);
    ASSERT_EQ(child->GetVEdgesSize(), 1);
    EXPECT_EQ(VEdge(child, 1), t.vedges[static_cast<size_t>(i - 1)]);
    short s1 = 0, s2 = 0;
    child->GetSharpness(s1, s2);
    EXPECT_EQ(s1, 3);
    EXPECT_EQ(s2, -4);
    EXPECT_EQ(child->GetNbIncidentLoop(), 2);
    EXPECT_EQ(child->GetIncidentLoop(1), t.loop);
    EXPECT_EQ(child->GetIncidentLoop(2), other);
    EXPECT_FALSE(child->IsDegenerated());
    bool done = true;
    EXPECT_EQ(KelM2TuvEdgeSplit(child).Split_MED_by_its_own_LVED_NEW(done), 1);  // nothing to do
    EXPECT_FALSE(done);
  }
  EXPECT_FALSE(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_OLD());
  bool done = true;
  EXPECT_EQ(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_NEW(done), 1);
  EXPECT_FALSE(done);
}

// Refused splits leave the MED with its v-edges and without split history.
TEST(KelM2TuvEdgeSplit, RefusedSplits) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  // A vertex at an end: met at the first v-edge.
  KelM2TuvEdge* withVertex = b.Edge({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  KelM2TuvVertex vertex(b.engine, nullptr, 0);
  withVertex->SetVertices(&vertex, nullptr);
  bool done = true;
  EXPECT_EQ(KelM2TuvEdgeSplit(withVertex).Split_MED_by_its_own_LVED_NEW(done), 0);
  EXPECT_FALSE(done);
  EXPECT_FALSE(KelM2TuvEdgeSplit(withVertex).Split_MED_by_its_own_LVED_OLD());
  EXPECT_EQ(withVertex->GetVEdgesSize(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(VEdge(withVertex, i)->GetMEdge(), withVertex);
  EXPECT_FALSE(withVertex->HasSplitHistory());
  EXPECT_EQ(withVertex->GetChildrenSplit(), nullptr);
  EXPECT_TRUE(Has(capture.err, " KelM2TuvEdgeSplit::Build_MED_from_own_VED : error : MED_has_KelVertex\n"));
  EXPECT_TRUE(Has(capture.err, " KelM2TuvEdgeSplit::Build_LMED_from_MED failure : error\n"));

  // One v-edge: OLD refuses, NEW has nothing to do.
  KelM2TuvEdge* single = b.Edge({{0, 0}, {1, 0}});
  EXPECT_FALSE(KelM2TuvEdgeSplit(single).Split_MED_by_its_own_LVED_OLD());
  EXPECT_TRUE(Has(capture.err, "KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : error : MED_has_less_than_two_VED\n"));
  done = true;
  EXPECT_EQ(KelM2TuvEdgeSplit(single).Split_MED_by_its_own_LVED_NEW(done), 1);
  EXPECT_FALSE(done);
  EXPECT_EQ(single->GetVEdgesSize(), 1);
  EXPECT_FALSE(single->HasSplitHistory());

  // No v-edges at all, or no MED.
  KelM2TuvEdge bare(b.engine, nullptr, 0);
  EXPECT_EQ(KelM2TuvEdgeSplit(&bare).Split_MED_by_its_own_LVED_NEW(done), 0);
  EXPECT_FALSE(KelM2TuvEdgeSplit(&bare).Split_MED_by_its_own_LVED_OLD());
  EXPECT_EQ(KelM2TuvEdgeSplit(nullptr).Split_MED_by_its_own_LVED_NEW(done), 0);
  EXPECT_FALSE(KelM2TuvEdgeSplit(nullptr).Split_MED_by_its_own_LVED_OLD());
}

namespace {

// The allocations the module makes without exceptions fail at the chosen one from now (1 the
// next, 0 none), so that a build can be stopped at any of its steps.
int nothrowAllocationToFail = 0;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (nothrowAllocationToFail > 0 && --nothrowAllocationToFail == 0) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

// Whichever allocation of the split fails, the first child or a later one, the children made
// so far are undone: the MED keeps its three v-edges, each its own again, and can be split
// later as if nothing had happened.
TEST(KelM2TuvEdgeSplit, ASplitFailingHalfwayGivesBackEveryVEdge) {
  KelM2TuvTraceCapture capture;
  int refused = 0;
  for (int failing = 1;; ++failing) {
    SCOPED_TRACE(failing);
    ClosedInLoop t(1, {1, 0});
    bool done = false;
    nothrowAllocationToFail = failing;
    const int result = KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_NEW(done);
    const bool struck = nothrowAllocationToFail == 0;
    nothrowAllocationToFail = 0;
    if (!struck) {
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(done);
      break;
    }
    ++refused;
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.closed->HasSplitHistory());
    EXPECT_EQ(t.closed->GetChildrenSplit(), nullptr);
    ASSERT_EQ(t.closed->GetVEdgesSize(), 3);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(VEdge(t.closed, i), t.vedges[static_cast<size_t>(i - 1)]) << i;
      EXPECT_EQ(VEdge(t.closed, i)->GetMEdge(), t.closed) << i;
    }
    EXPECT_EQ(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_NEW(done), 1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(t.Update());
    EXPECT_EQ(t.loop->GetNbEdges(), 6);
  }
  // The list of children, then each child's v-edge list and the child itself.
  EXPECT_EQ(refused, 7);
  EXPECT_TRUE(Has(capture.err, " KelM2TuvEdgeSplit::Build_LMED_from_MED failure : error\n"));
}

// An empty list of loops is all updated; a loop without the MED is not, and keeps what it
// has; a loop holding the MED twice, named once per use, gets the children at both places;
// a loop of the MED alone takes the children in their order.
TEST(KelM2TuvEdgeSplit, LoopsToUpdate) {
  ClosedInLoop t(1, {1, 0});
  KelM2TuvLoop* twice = t.b.Loop(t.b.Face());
  twice->AddEdge(t.meds[2], 1);
  twice->AddEdge(t.closed, 1);  // the MED's second incident loop
  twice->AddEdge(t.meds[3], 1);
  twice->AddEdge(t.closed, 1);  // counted as a third use
  KelM2TuvLoop* without = t.b.Loop(t.b.Face());
  without->AddEdge(t.meds[0], 1);
  without->AddEdge(t.meds[2], 1);
  ASSERT_TRUE(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_OLD());

  KelM2TuvEdgeSplit split(t.closed);
  KelM2TuvObjects none;
  EXPECT_TRUE(split.UpdateLoops(&none, 1e-6));
  EXPECT_FALSE(split.UpdateLoops(nullptr, 1e-6));
  KelM2TuvObjects loops;
  loops.Append(without);
  loops.Append(twice);
  loops.Append(twice);
  EXPECT_FALSE(split.UpdateLoops(&loops, 1e-6));
  ASSERT_EQ(without->GetNbEdges(), 2);
  EXPECT_EQ(without->GetMED_ind(1), t.meds[0]);
  EXPECT_EQ(without->GetMED_ind(2), t.meds[2]);
  ASSERT_EQ(twice->GetNbEdges(), 8);
  EXPECT_EQ(twice->Contains_med(t.closed), 0);
  for (int i = 1; i <= 3; ++i) {
    int uses = 0;
    for (int k = 1; k <= 8; ++k) uses += twice->GetMED_ind(k) == t.ChildOn(i) ? 1 : 0;
    EXPECT_EQ(uses, 2) << i;
  }
  // A parent left in a loop would have no v-edge to stand for its ends.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(twice->GetMED_ind(k)->GetVEdgesSize(), 1) << k;

  // Alone in its loop, backwards: the children in reverse order.
  KelM2TuvVEdgeBench b;
  KelM2TuvLoop* alone = b.Loop(b.Face());
  KelM2TuvEdge* closed = b.Edge({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  alone->AddEdge(closed, -1);
  KelM2TuvEdgeSplit own(closed);
  ASSERT_TRUE(own.Split_MED_by_its_own_LVED_OLD());
  KelM2TuvObjects one;
  one.Append(alone);
  EXPECT_TRUE(own.UpdateLoops(&one, 1e-6));
  ASSERT_EQ(alone->GetNbEdges(), 3);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(alone->GetMED_ind(k), Child(closed, 4 - k)) << k;
    EXPECT_EQ(alone->GetMEDside_ind(k), -1) << k;
  }
}

// Under the first-match rule a child counts only within the tolerance: with none, the order
// is taken as right.
TEST(KelM2TuvEdgeSplit, TheFirstMatchRuleKeepsTheOrderWithoutAMatch) {
  KelM2TuvVars::KelM2Tuvidicead = 1;
  struct Case {
    KelSurParam previousEnd;
    std::vector<int> children;
  };
  const Case cases[] = {{{1, 0}, {2, 3, 1}}, {{0.5, 0.5}, {1, 2, 3}}};
  for (const Case& c : cases) {
    ClosedInLoop t(1, c.previousEnd);
    bool done = false;
    ASSERT_EQ(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_NEW(done), 1);
    EXPECT_TRUE(t.Update());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Child(t.closed, i), t.ChildOn(c.children[i - 1])) << i;
  }
}

// A split edge became its children: its cells are theirs.
TEST(KelM2TuvEdgeSplit, TheCellsOfASplitEdgeAreItsChildrensCells) {
  ClosedInLoop t(1, {1, 0});
  const KelTopCube& cube = t.b.bench.cube;
  for (int i = 0; i < 3; ++i) t.vedges[static_cast<size_t>(i)]->AssignEdge(cube.edges[static_cast<size_t>(i)]);
  ASSERT_TRUE(KelM2TuvEdgeSplit(t.closed).Split_MED_by_its_own_LVED_OLD());
  ASSERT_TRUE(t.Update());
  KelListPtrKelCell cells;
  t.closed->GetResultingCells(cells);
  ASSERT_EQ(cells.Size(), 3);
  // In the order of the children, which start at the second v-edge.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(cells[i] == static_cast<const void*>(cube.edges[static_cast<size_t>(i % 3)])) << i;
}

// The tree draws an edge's M p-curves, then its v-edges, then its split children; its follow
// record lists its v-edges in place of its M p-curves.
TEST(KelM2TuvEdgeSplit, DumpsOfAnEdgeBeforeAndAfterItsSplit) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 1;
  KelM2TuvVEdgeBench b;
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, true);  // the engine's switch table made its mask
  KelM2TuvLoop* loop = b.Loop(b.Face());
  KelM2TuvEdge* closed = b.Edge({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  KelM2TuvPCurve pcurve(b.engine, static_cast<KelMMMPCurve*>(nullptr), 0);
  closed->AddPCurve(&pcurve, 1);
  loop->AddEdge(closed, 1);

  capture.Clear();
  loop->DumperThisMTREE(nullptr);
  KelUnicodeString edgeText;
  closed->TraceThisNoData(edgeText, nullptr, nullptr);
  const std::string edge = edgeText.Str();
  EXPECT_TRUE(Has(capture.out, edge + "[+1]|1MFA|[4MPC]-MPC")) << capture.out;
  EXPECT_EQ(Count(capture.out, "-VED"), 3) << capture.out;

  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_follow, closed, {"e"}, {"M2TuvTRACE"}));
  capture.Clear();
  static_cast<KelM2TuvObjectStreamFollow*>(stream.get())->WriteObject("L", closed, loop->GetFatherFace(), 1);
  EXPECT_TRUE(Has(capture.out, "#L 1 List 3 VED\n")) << capture.out;
  EXPECT_FALSE(Has(capture.out, " MPC\n")) << capture.out;

  ASSERT_TRUE(KelM2TuvEdgeSplit(closed).Split_MED_by_its_own_LVED_OLD());
  capture.Clear();
  loop->DumperThisMTREE(nullptr);
  EXPECT_TRUE(Has(capture.out, edge + "[+1]|1MFA|[4MPC]-MPC")) << capture.out;
  // Each child draws its own v-edge below it, after the M p-curve's line.
  const size_t mpc = capture.out.find("-MPC");
  ASSERT_NE(mpc, std::string::npos);
  EXPECT_EQ(Count(capture.out.substr(mpc), "[1VED]-VED"), 3) << capture.out;
}

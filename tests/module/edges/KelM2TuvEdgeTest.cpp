/*
 * Exercises an M edge alone, with vertices, loops, p-curves and v-edges made by hand instead of a
 * migrated model. The tests set part of the edge's state and read it back, including input the
 * edge must ignore. Where a broken invariant throws, GevTkCompatCtx runs the call and returns the
 * error, whose id is read before it is flushed. An engine is declared before the objects made with
 * it, so it is destroyed after them.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVertex.h"
#include "KelNullTrap.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KelM2TuvEdge, ANewEdgeHasEmptyListsAndNoClosureYet) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 31);
  // Construction alone registers the edge under its id; no further call is needed.
  EXPECT_EQ(engine.Find(31), &edge);
  EXPECT_EQ(edge.GetM2TuvObjectTp(), KelM2TuvTypeMED);
  // The p-curve and edge-curve lists exist from the start, though empty, while the v-edge list
  // stays null until it is set.
  ASSERT_NE(edge.GetLPC(), nullptr);
  ASSERT_NE(edge.GetLEDC(), nullptr);
  EXPECT_EQ(edge.GetPCurvesSize(), 0);
  EXPECT_EQ(edge.GetLVE(), nullptr);
  EXPECT_EQ(edge.GetVEdgesSize(), 0);
  // -1 means not computed yet, which keeps it apart from the two real answers, 0 and 1.
  EXPECT_EQ(edge.GetClosure(), -1);
  EXPECT_EQ(edge.GetNbIncidentLoop(), 0);
  EXPECT_EQ(edge.CurrentLevel(), KelM2TuvObject::NoLevel);
  KelListPtrKelPCurve** table = nullptr;
  int* orientations = nullptr;
  EXPECT_EQ(edge.Get_TPLtuvpc(table, orientations), 0);
  EXPECT_EQ(table, nullptr);
}

// Made without engine: no loop is being migrated, so no p-curve learns one.
TEST(KelM2TuvEdge, KeepsItsPCurvesWithTheirOrientationsAndGivesEachItsOrientation) {
  KelM2TuvPCurve first(nullptr, static_cast<KelMMMPCurve*>(nullptr), 0);
  KelM2TuvPCurve second(nullptr, static_cast<KelMMMPCurve*>(nullptr), 0);
  KelM2TuvEdgeCurve curve(nullptr, nullptr, 0);
  KelM2TuvEdge edge(nullptr, nullptr, 0);
  edge.AddPCurve(&first, 1);
  edge.AddPCurve(&second, -1);
  edge.AddEdgeCurve(&curve, -1);
  ASSERT_EQ(edge.GetPCurvesSize(), 2);
  EXPECT_EQ((*edge.GetLPC())[1], &first);
  EXPECT_EQ((*edge.GetLPC())[2], &second);
  // The lists count from 1, and entry i of the orientations belongs to p-curve i.
  const KelRawCollint orientations = edge.GetPCurvesOri();
  ASSERT_EQ(orientations.Size(), 2);
  EXPECT_EQ(orientations[1], 1);
  EXPECT_EQ(orientations[2], -1);
  // AddPCurve also writes the orientation into the p-curve itself, so both places must agree.
  EXPECT_EQ(first.GetOrientationInMED(), 1);
  EXPECT_EQ(second.GetOrientationInMED(), -1);
  ASSERT_EQ(edge.GetLEDC()->Size(), 1);
  EXPECT_EQ((*edge.GetLEDC())[1], &curve);
}

// +1 is the start, -1 the end; nothing else moves a vertex.
TEST(KelM2TuvEdge, TolerancedVertexOfEachEnd) {
  KelM2TuvEngine engine;
  KelM2TuvVertex start(&engine, nullptr, 0), end(&engine, nullptr, 0), other(&engine, nullptr, 0);
  struct Case {
    short end;
    KelM2TuvVertex* expectedStart;
    KelM2TuvVertex* expectedEnd;
  };
  const Case cases[] = {{1, &other, &end}, {-1, &start, &other}, {0, &start, &end}, {2, &start, &end}};
  for (const Case& c : cases) {
    // A new edge for each case, so that a vertex moved by one case cannot show in the next.
    KelM2TuvEdge edge(&engine, nullptr, 0);
    edge.SetVertices(&start, &end);
    edge.SetTolerancedVertex(&other, c.end);
    KelM2TuvVertex* v1 = nullptr;
    KelM2TuvVertex* v2 = nullptr;
    edge.GetVertices(v1, v2);
    EXPECT_EQ(v1, c.expectedStart) << c.end;
    EXPECT_EQ(v2, c.expectedEnd) << c.end;
  }
}

TEST(KelM2TuvEdge, IncidentLoopSlotsAndTheirCount) {
  KelM2TuvEngine engine;
  KelM2TuvFace face(&engine, nullptr, 0);
  KelM2TuvLoop loop1(&engine, &face, nullptr, 0), loop2(&engine, &face, nullptr, 0);
  KelM2TuvEdge edge(&engine, nullptr, 0);
  edge.SetIncidentLoop(2, &loop2);
  // Slot 2 alone already gives a count of 2, and filling slot 1 later does not raise it: the count
  // follows the highest slot filled, not the number of loops held.
  EXPECT_EQ(edge.GetNbIncidentFace(), 2);
  EXPECT_EQ(edge.GetIncidentLoop(1), nullptr);
  EXPECT_EQ(edge.GetIncidentFace(1), nullptr);
  EXPECT_EQ(edge.GetIncidentFace(2), &face);
  edge.SetIncidentLoop(1, &loop1);
  EXPECT_EQ(edge.GetNbIncidentFace(), 2);
  // Slots run from 1 to 2. Setting one outside that range changes nothing, and reading one gives
  // null.
  edge.SetIncidentLoop(3, &loop1);
  edge.SetIncidentLoop(0, &loop1);
  EXPECT_EQ(edge.GetNbIncidentFace(), 2);
  for (int side : {0, 3, -1}) {
    EXPECT_EQ(edge.GetIncidentLoop(side), nullptr) << side;
    EXPECT_EQ(edge.GetIncidentFace(side), nullptr) << side;
  }
  // With its slots filled the edge answers with the level of the loops' face; a new edge, with
  // none, gives NoLevel.
  EXPECT_EQ(edge.CurrentLevel(), face.CurrentLevel());
  edge.ResetIncidentLoopData();
  EXPECT_EQ(edge.GetNbIncidentFace(), 0);
  EXPECT_EQ(edge.GetIncidentLoop(2), nullptr);
}

TEST(KelM2TuvEdge, RecordsAtMostTwoDistinctThinLoops) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  KelM2TuvLoop a(&engine, nullptr, nullptr, 0), b(&engine, nullptr, nullptr, 0), c(&engine, nullptr, nullptr, 0);
  KelM2TuvEdge edge(&engine, nullptr, 0);
  // Drops whatever building the objects traced, so the check for an empty error trace covers only
  // the calls below.
  capture.Clear();
  // Null and a loop already recorded are both ignored without a trace: after null, a and a again
  // the count is 1.
  edge.SetInvalidLoop(nullptr);
  edge.SetInvalidLoop(&a);
  edge.SetInvalidLoop(&a);
  EXPECT_EQ(edge.GetNbThinLoop(), 1);
  edge.SetInvalidLoop(&b);
  EXPECT_TRUE(capture.err.empty()) << capture.err;
  // A third distinct loop is dropped: a and b keep their places, and only the error trace tells of
  // it.
  edge.SetInvalidLoop(&c);
  EXPECT_EQ(edge.GetNbThinLoop(), 2);
  EXPECT_EQ(edge.GetIncidentThinLoop(1), &a);
  EXPECT_EQ(edge.GetIncidentThinLoop(2), &b);
  EXPECT_EQ(edge.GetIncidentThinLoop(3), nullptr);
  EXPECT_TRUE(Has(capture.err, "::SetInvalidLoop : already has 2 incident thin MLOs. TO CHECK\n")) << capture.err;
  edge.ResetThinLoopData();
  EXPECT_EQ(edge.GetNbThinLoop(), 0);
  EXPECT_EQ(edge.GetIncidentThinLoop(1), nullptr);
}

// The answer is kept whatever the loop and tolerance; a reset closure is computed again, and
// without loop that is a broken invariant.
TEST(KelM2TuvEdge, ClosureIsCachedUntilReset) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  for (int closure : {0, 1}) {
    edge.SetClosure(closure);
    // No loop is passed, so the answer can come only from the kept value.
    EXPECT_EQ(edge.IsClosed(nullptr, 1.0), closure);
    EXPECT_EQ(edge.IsClosed(nullptr, 0.0), closure);
  }
  edge.SetClosure(-1);
  KelError* error = GevTkCompatCtx([&] { edge.IsClosed(nullptr, 1.0); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();
}

// V-edges without geometry (the engine has no factory): the edge holds their references and
// gives them back with itself.
KelM2TuvObjects* MakeVEdges(KelM2TuvEngine* engine, int count, KelM2TuvEdge* edge) {
  auto* vedges = new KelM2TuvObjects;
  for (int i = 0; i < count; ++i) vedges->Append(new KelM2TuvVEdge(engine, nullptr, 1, edge));
  return vedges;
}

TEST(KelM2TuvEdge, VEdgesRotateToStartAtAPosition) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  // Without a v-edge list there is nothing to rotate, yet the call still returns 1.
  EXPECT_EQ(edge.TranslateVedgesListFrom(3), 1);
  edge.SetVEdges(MakeVEdges(&engine, 4, &edge));
  // A copy of the pointers in their first order. The rotation changes the edge's own list in
  // place, so each case restores it from here before it starts.
  const KelM2TuvObjects before = *edge.GetLVE();
  struct Case {
    int start;
    int expected[4];
  };
  // With start 3 of 4, the places take the old entries 3 and 4, then wrap round to 1 and 2; start
  // 1 leaves the order as it was.
  const Case cases[] = {{3, {3, 4, 1, 2}}, {1, {1, 2, 3, 4}}, {4, {4, 1, 2, 3}}};
  for (const Case& c : cases) {
    KelM2TuvObjects* vedges = edge.GetLVE();
    *vedges = before;
    EXPECT_EQ(edge.TranslateVedgesListFrom(c.start), 1);
    for (int j = 1; j <= 4; ++j) EXPECT_EQ((*vedges)[j], before[c.expected[j - 1]]) << c.start << " " << j;
  }
}

// An edge left without v-edges is degenerated; reached in a loop it then has no end
// v-edge, under the default "KelM2TuvEdgeNoVEdge".
TEST(KelM2TuvEdge, AnEdgeWithoutVEdgesIsDegeneratedAndHasNoEnds) {
  KelM2TuvEngine engine;
  KelM2TuvLoop loop(&engine, nullptr, nullptr, 0);
  KelM2TuvEdge edge(&engine, nullptr, 0);
  // A missing list does not count as having no v-edges: the edge is not degenerated, and asking
  // for its first v-edge is a broken invariant.
  edge.Unlink(nullptr);
  EXPECT_FALSE(edge.IsDegenerated());
  KelError* error = GevTkCompatCtx([&] { edge.First(&loop); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();

  // The list now exists but is empty, which is what lets Unlink mark the edge degenerated and
  // First and Last answer null instead of throwing.
  edge.SetVEdges(new KelM2TuvObjects);
  edge.Unlink(nullptr);
  EXPECT_TRUE(edge.IsDegenerated());
  EXPECT_EQ(edge.First(&loop), nullptr);
  EXPECT_EQ(edge.Last(&loop), nullptr);
  KelM2TuvObjects onPatch;
  KelRawCollint flags;
  // With no v-edge to look at, the result is 0 even for a null patch.
  EXPECT_EQ(edge.GetEdgesOnPatch(&loop, nullptr, onPatch, flags), 0);
}

TEST(KelM2TuvEdge, OwnsItsSplitChildren) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  auto* edge = new KelM2TuvEdge(&engine, nullptr, 5);
  auto* children = new KelM2TuvObjects;
  for (int i = 0; i < 2; ++i) {
    auto* child = new KelM2TuvEdge(&engine, nullptr, 0);
    // The links are set from both sides: the ancestor in each child here, the list of children in
    // the parent below.
    child->SetAncestorSplit(edge);
    child->SetSplitHistory(1);
    children->Append(child);
  }
  edge->SetSplitHistory(1);
  // From here the parent owns the list and the edges in it; the test deletes nothing but the
  // parent.
  edge->SetChildrenSplit(children);
  EXPECT_TRUE(edge->HasSplitHistory());
  EXPECT_EQ(edge->GetChildrenSplit(), children);
  EXPECT_EQ(static_cast<KelM2TuvEdge*>((*children)[2])->GetAncestorSplit(), edge);
  EXPECT_TRUE(Has(capture.out, "::SetChildrenSplit : 2 MED [1]")) << capture.out;
  delete edge;  // the sanitizer finds the children if they outlive it
}

// A split edge became its children: its own v-edges are no longer asked.
TEST(KelM2TuvEdge, ASplitEdgeResultsInItsChildrensCells) {
  KelM2TuvEngine engine;
  KelM2TuvEdge edge(&engine, nullptr, 0);
  edge.SetVEdges(MakeVEdges(&engine, 2, &edge));
  auto* children = new KelM2TuvObjects;
  // This child has no v-edges, so it has no cell to give and the result must stay empty although
  // the parent still holds two v-edges.
  children->Append(new KelM2TuvEdge(&engine, nullptr, 0));
  edge.SetChildrenSplit(children);
  KelListPtrKelCell cells;
  KelError* error = GevTkCompatCtx([&] { edge.GetResultingCells(cells); });
  EXPECT_EQ(error, nullptr);
  // A failed EXPECT_EQ lets the test go on, so an unexpected error is still flushed here.
  if (error) error->Flush();
  EXPECT_EQ(cells.Size(), 0);
}

}  // namespace

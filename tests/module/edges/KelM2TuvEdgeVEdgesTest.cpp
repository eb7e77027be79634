#include <gtest/gtest.h>

#include "KelBody.h"
#include "KelEdge.h"
#include "KelGevJournalList.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelTopCubeFixture.h"
#include "KelXlatorSaveTuvCollector.h"

namespace {

// An M edge of three v-edges from (0, 0) to (3, 0) in the loop of a face, run with the side.
struct EdgeInLoop {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  explicit EdgeInLoop(short side) {
    loop->AddEdge(edge, side);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
  }
  KelM2TuvVEdge* V(int position) const { return KelM2TuvVEdgeBench::VEdge(edge, position); }
};

TEST(KelM2TuvEdgeVEdges, EndsInTheLoopsDirection) {
  struct Case {
    short side;
    int first, last;
    KelMathPoint start, end;
  };
  const Case cases[] = {{1, 1, 3, {0, 0, 0}, {3, 0, 0}}, {-1, 3, 1, {3, 0, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    EdgeInLoop t(c.side);
    EXPECT_EQ(t.edge->First(t.loop), t.V(c.first));
    EXPECT_EQ(t.edge->Last(t.loop), t.V(c.last));
    EXPECT_EQ(t.edge->First(t.loop, -c.side), t.V(c.last));  // a side given overrides the loop's
    KelM2TuvVEdge* first = nullptr;
    KelM2TuvVEdge* last = nullptr;
    KelMathPoint start, end;
    EXPECT_EQ(t.edge->GetOrientedEndsMPT(t.loop, first, start, last, end), c.side);
    EXPECT_EQ(first, t.V(c.first));
    EXPECT_EQ(last, t.V(c.last));
    EXPECT_NEAR(start.DistanceTo(c.start), 0, 1e-12);
    EXPECT_NEAR(end.DistanceTo(c.end), 0, 1e-12);
    EXPECT_EQ(t.edge->IsClosed(t.loop, 1e-6), 0);
  }
}

// A point at the start of a v-edge (its own start, along the M edge) finds its position, with
// the v-edge met just before it in the loop's direction (round the edge for the first one);
// a point at no start finds nothing and leaves before on the last v-edge examined.
TEST(KelM2TuvEdgeVEdges, NearestVEdgeToAPoint) {
  struct Case {
    short side;
    KelMathPoint point;
    int found, after, before;
  };
  const Case cases[] = {{1, {1, 0, 0}, 1, 2, 1},  {-1, {2, 0, 0}, 1, 3, 1}, {1, {0, 0, 0}, 1, 1, 3},
                        {-1, {3, 0, 0}, 0, -7, 1}, {1, {5, 0, 0}, 0, -7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    EdgeInLoop t(c.side);
    int after = -7, before = -7;
    EXPECT_EQ(t.edge->FindNearestVedgeIndexesFromPoint(t.loop, c.point, 1e-6, after, before), c.found);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(before, c.before);
  }
}

// The sanitizers see the middle v-edge freed twice or kept alive.
TEST(KelM2TuvEdgeVEdges, SuppressAndDeleteTheMiddleVEdge) {
  EdgeInLoop t(1);
  KelM2TuvVEdge* first = t.V(1);
  KelM2TuvVEdge* last = t.V(3);
  KelM2TuvVEdge* middle = t.V(2);
  KelM2TuvVEdge* none = nullptr;
  t.edge->SuppressAndDeleteVEdge(none);
  t.edge->SuppressAndDeleteVEdge(middle);
  EXPECT_EQ(middle, nullptr);
  ASSERT_EQ(t.edge->GetVEdgesSize(), 2);
  EXPECT_EQ(t.V(1), first);
  EXPECT_EQ(t.V(2), last);
  EXPECT_EQ(first->GetChainNext(t.face), last);
  EXPECT_EQ(last->GetChainPrev(t.face), first);
  EXPECT_FALSE(t.edge->IsDegenerated());
}

// An edge left without v-edges is degenerated: under "KelM2TuvEdgeNoVEdge" it has no end.
TEST(KelM2TuvEdgeVEdges, SuppressingTheLastVEdgeDegeneratesTheEdge) {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  loop->AddEdge(edge, 1);
  KelM2TuvVEdge* only = KelM2TuvVEdgeBench::VEdge(edge, 1);
  only->AllocateAChain(face);
  edge->SuppressVEdge(only);
  EXPECT_TRUE(edge->IsDegenerated());
  EXPECT_EQ(edge->GetVEdgesSize(), 0);
  EXPECT_TRUE(only->IsUVDestroyed());
  EXPECT_EQ(KelM2TuvVars::KelM2TuvEdgeNoVEdge, 1);
  EXPECT_EQ(edge->First(loop), nullptr);
  EXPECT_EQ(edge->Last(loop), nullptr);
  only->Release();  // nobody holds it any more
}

// Each v-edge stands for its host edge, or for the edges it was split into; after healing,
// for their last images; a destroyed one for nothing, with its error trace line.
TEST(KelM2TuvEdgeVEdges, ResultingCellsAreTheVEdgesHostEdges) {
  KelM2TuvTraceCapture capture;
  EdgeInLoop t(1);
  const KelTopCube& cube = t.b.bench.cube;
  t.V(1)->AssignEdge(cube.edges[0]);
  KelListPtrKelEdge split;
  split.Append(cube.edges[1]);
  split.Append(cube.edges[2]);
  t.V(2)->SetSplitEdges(split);
  t.V(3)->AssignEdge(cube.edges[3]);
  KelListPtrKelCell cells;
  t.edge->GetResultingCells(cells);
  ASSERT_EQ(cells.Size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cells[i + 1], cube.edges[static_cast<size_t>(i)]) << i;

  capture.Clear();
  t.V(3)->VEDSuppress();
  KelM2TuvVars::KelM2TuvHeal = 1;
  KelBody* body = cube.body;
  t.b.engine->HealBody(body);
  KelGevJournalList* report = t.b.engine->GetHealingReport();
  ASSERT_NE(report, nullptr);
  report->Report(KelGevJournal::Modification, cube.edges[0], cube.edges[7]);
  cells.RemoveAll();
  t.edge->GetResultingCells(cells);
  ASSERT_EQ(cells.Size(), 3);
  EXPECT_EQ(cells[1], cube.edges[7]);
  EXPECT_EQ(cells[3], cube.edges[2]);
  EXPECT_TRUE(Has(capture.err, " GetResultingCells KO : ")) << capture.err;
}

}  // namespace

// With v-edges the debug save shows each v-edge's host edge with its text, a split one
// through the edges it became, one without host edge not at all.
TEST(KelM2TuvEdgeVEdges, ASaveWithVEdgesSavesTheirHostEdges) {
  KelM2TuvTraceCapture capture;  // the host's debug mode
  EdgeInLoop t(1);
  const KelTopCube& cube = t.b.bench.cube;
  t.V(1)->AssignEdge(cube.edges[0]);
  t.V(3)->AssignEdge(cube.edges[3]);
  ResetSaveCollector();
  t.edge->SaveMED(t.loop, t.face);
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  ASSERT_EQ(collector->GetSize(), 2);
  EXPECT_EQ(collector->GetGeometry(1), static_cast<KelGeometry*>(cube.edges[0]));
  EXPECT_EQ(collector->GetGeometry(2), static_cast<KelGeometry*>(cube.edges[3]));
  const std::string text = collector->GetText(1);
  for (const char* part : {"[===============Dump2 de KelM2TuvPCurve==========\n", "-----Topologie associee :\nKelEdge #",
                           "EdgeCurvePtr ", "-Pointeurs vers les PointOnEdgeCurve extremites :\nStartPtr ",
                           "\n-----Infos sur l'objet de migration :\nKelM2TuvVEdge Vptr ",
                           "==============================================]\n"})
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;

  KelListPtrKelEdge split;
  split.Append(cube.edges[1]);
  split.Append(cube.edges[2]);
  t.V(1)->SetSplitEdges(split);
  ResetSaveCollector();
  t.edge->SaveMED(t.loop, t.face);
  collector = GetSaveCollector();
  ASSERT_EQ(collector->GetSize(), 3);
  EXPECT_EQ(collector->GetGeometry(1), static_cast<KelGeometry*>(cube.edges[1]));
  EXPECT_EQ(collector->GetGeometry(2), static_cast<KelGeometry*>(cube.edges[2]));
  ResetSaveCollector();
}

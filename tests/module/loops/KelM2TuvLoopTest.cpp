/*
 * Exercises the ordered edge list that a loop keeps, where each edge is paired with the side on
 * which the loop runs along it. Most tests build a small loop over keyed edges, change it by
 * rotating, inverting, inserting or removing, then read back keys and sides to see that the two
 * lists stayed in step. The links from an edge to its loops are checked as well, since a removal
 * has to undo them and they decide whether an edge made during the migration is deleted. The last
 * tests cover the positions kept for duplicated edges and the flattening of the edges into
 * v-edges.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvVEdge.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A face with one loop over n keyed edges (keys 1..n) and the sides given.
struct LoopFixture {
  // Members are destroyed in reverse order, so the edges go first, then the loop and the face, and
  // the engine they all point to goes last. Keep this order when adding members.
  KelM2TuvEngine engine;
  KelM2TuvFace face{&engine, nullptr, 100};
  KelM2TuvLoop loop{&engine, &face, nullptr, 200};
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  explicit LoopFixture(const std::vector<short>& sides) {
    face.AddLoop(&loop, 0);
    for (size_t i = 0; i < sides.size(); ++i) {
      // The key is the edge's 1-based starting position, so a key list read later shows directly
      // where each edge has moved.
      edges.push_back(std::make_unique<KelM2TuvEdge>(&engine, nullptr, i + 1));
      loop.AddEdge(edges.back().get(), sides[i]);
    }
  }
  // Looks the edge up by its key, not by its present place in the loop: after a rotation or an
  // inversion, Edge(1) is still the edge with key 1.
  KelM2TuvEdge* Edge(int i) { return edges[static_cast<size_t>(i - 1)].get(); }
  // The keys of the loop's edges and their sides, in order.
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (int i = 1; i <= loop.GetNbEdges(); ++i) keys.push_back(static_cast<int>(loop.GetMED_ind(i)->GetId()));
    return keys;
  }
  std::vector<int> Sides() const {
    std::vector<int> sides;
    for (int i = 1; i <= loop.GetNbEdges(); ++i) sides.push_back(loop.GetMEDside_ind(i));
    return sides;
  }
};

TEST(KelM2TuvLoop, ANewLoopIsUnevaluated) {
  KelM2TuvEngine engine;
  KelM2TuvLoop loop(&engine, nullptr, nullptr, 7);
  // A loop with a nonzero key can be found through the engine as soon as it is constructed,
  // without being added to a face.
  EXPECT_EQ(engine.Find(7), &loop);
  EXPECT_EQ(loop.GetM2TuvObjectTp(), KelM2TuvTypeMLO);
  EXPECT_EQ(loop.GetOriLoop(), 1);
  EXPECT_EQ(loop.GetNbEdges(), 0);
  EXPECT_EQ(loop.Get_NM_STATUS(), LOO_NM_STATUS_UNK);
  EXPECT_EQ(loop.Get_NM_STATUS_Text(), "LOO_NM_STATUS_UNK");
  EXPECT_EQ(loop.GetThinStatus(), -1);
  EXPECT_EQ(loop.GetSeamStatus(), -1);
  EXPECT_EQ(loop.hasDupMed(), 0);
  EXPECT_EQ(loop.GetNbLoop(), 0);
  EXPECT_EQ(loop.CurrentLevel(), KelM2TuvObject::NoLevel);
}

TEST(KelM2TuvLoop, FindsItsEdgesAndTheirSides) {
  LoopFixture f({1, -1, 2});
  KelM2TuvEdge stranger(&f.engine, nullptr, 0);
  EXPECT_EQ(f.loop.Contains_med(f.Edge(2)), 2);
  EXPECT_EQ(f.loop.GetMED_ind(3), f.Edge(3));
  // Positions run from 1 to the number of edges; 0 and 4 are just outside this loop of three and
  // give null instead of failing.
  EXPECT_EQ(f.loop.GetMED_ind(0), nullptr);
  EXPECT_EQ(f.loop.GetMED_ind(4), nullptr);
  EXPECT_EQ(f.loop.GetMEDside_med(f.Edge(1)), 1);
  EXPECT_EQ(f.loop.GetMEDside_med(f.Edge(2)), -1);
  EXPECT_EQ(f.loop.GetMEDside_med(f.Edge(3)), 2);
  // An edge outside the loop gives 2, the same answer as edge 3, which is in the loop with side 2.
  // A caller that must tell the two apart needs Contains_med, which gives 0 for the stranger.
  EXPECT_EQ(f.loop.GetMEDside_med(&stranger), 2);
  EXPECT_EQ(f.loop.GetMEDside_med(nullptr), 2);
  EXPECT_EQ(f.loop.Contains_med(&stranger), 0);
  KelM2TuvLoop empty(&f.engine, &f.face, nullptr, 0);
  EXPECT_EQ(empty.GetMEDside_med(f.Edge(1)), 2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(f.Edge(i)->GetIncidentLoop(1), &f.loop);
    EXPECT_EQ(f.Edge(i)->GetNbIncidentLoop(), 1);
  }
  EXPECT_EQ(f.loop.GetNbLoop(), 1);
  EXPECT_EQ(f.loop.CurrentLevel(), -1);
}

// A third loop on one edge is counted and marks its face, but is not linked.
TEST(KelM2TuvLoop, AThirdLoopOnAnEdgeMarksTheFaceNonManifold) {
  KelM2TuvTraceCapture capture;
  KelM2TuvEngine engine;
  KelM2TuvFace face1(&engine, nullptr, 0), face2(&engine, nullptr, 0), face3(&engine, nullptr, 0);
  KelM2TuvLoop loop1(&engine, &face1, nullptr, 0), loop2(&engine, &face2, nullptr, 0),
      loop3(&engine, &face3, nullptr, 0);
  KelM2TuvEdge edge(&engine, nullptr, 9);
  loop1.AddEdge(&edge, 1);
  loop2.AddEdge(&edge, -1);
  EXPECT_EQ(edge.GetNbIncidentLoop(), 2);
  EXPECT_FALSE(face2.HasNonManifoldEdge());
  // Drops whatever was traced so far, so that the messages checked below can come only from the
  // third AddEdge.
  capture.Clear();
  loop3.AddEdge(&edge, 1);
  EXPECT_EQ(edge.GetNbIncidentLoop(), 3);
  EXPECT_EQ(edge.GetIncidentLoop(1), &loop1);
  EXPECT_EQ(edge.GetIncidentLoop(2), &loop2);
  EXPECT_TRUE(face3.HasNonManifoldEdge());
  EXPECT_FALSE(face1.HasNonManifoldEdge());
  EXPECT_EQ(loop3.Contains_med(&edge), 1);
  EXPECT_TRUE(Has(capture.err, "::AddEdge : Merror : _non_manifold_MED_ ")) << capture.err;
  EXPECT_TRUE(Has(capture.err, " : nbIncidentLoops = 3 > 2\n")) << capture.err;

  // Taking the unlinked loop out leaves the two others in place.
  loop3.AddEdge(nullptr, 1);
  // The two null entries bring the loop to three, so that taking the edge out leaves two. With a
  // single entry left, Suppress_MED would throw MiscErrorERR_300.
  loop3.AddEdge(nullptr, 1);
  KelM2TuvEdge* held = &edge;
  EXPECT_EQ(loop3.Suppress_MED(held), 1);
  EXPECT_EQ(held, &edge);
  EXPECT_EQ(edge.GetNbIncidentLoop(), 2);
  EXPECT_EQ(edge.GetIncidentLoop(1), &loop1);
  EXPECT_EQ(edge.GetIncidentLoop(2), &loop2);
}

TEST(KelM2TuvLoop, RotatesToStartAtAnEdge) {
  struct Case {
    int start;
    std::vector<int> keys;
    std::vector<int> sides;
  };
  // Each side travels with its edge. Starting at 3 gives the same alternating sides as before, so
  // the case starting at 2 is the one that shows the sides moving: key 2 brings its -1 to the
  // front.
  const Case cases[] = {{3, {3, 4, 1, 2}, {1, -1, 1, -1}},
                        {2, {2, 3, 4, 1}, {-1, 1, -1, 1}},
                        {1, {1, 2, 3, 4}, {1, -1, 1, -1}}};
  for (const Case& c : cases) {
    LoopFixture f({1, -1, 1, -1});
    f.loop.TranslateEdgesListFrom(c.start);
    EXPECT_EQ(f.Keys(), c.keys) << c.start;
    EXPECT_EQ(f.Sides(), c.sides) << c.start;
  }
}

TEST(KelM2TuvLoop, InvertsItsEdgesAndSides) {
  LoopFixture f({1, -1, 1});
  f.loop.InvertPublic();
  EXPECT_EQ(f.Keys(), (std::vector<int>{3, 2, 1}));
  // The order is reversed and each side negated: 1, -1, 1 reads the same backwards, then becomes
  // -1, 1, -1.
  EXPECT_EQ(f.Sides(), (std::vector<int>{-1, 1, -1}));
  KelM2TuvLoop empty(&f.engine, &f.face, nullptr, 0);
  empty.InvertPublic();
  EXPECT_EQ(empty.GetNbEdges(), 0);
}

TEST(KelM2TuvLoop, InsertsAnEdgeBeforeAPosition) {
  LoopFixture f({1, 1, 1});
  KelM2TuvEdge inserted(&f.engine, nullptr, 9);
  f.loop.InsertEdge_ind(&inserted, -1, 2);
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 9, 2, 3}));
  EXPECT_EQ(f.Sides(), (std::vector<int>{1, -1, 1, 1}));
  // Unlike AddEdge, InsertEdge_ind does not register the loop with the edge; a caller that needs
  // the link sets it with SetIncidentLoop.
  EXPECT_EQ(inserted.GetNbIncidentLoop(), 0);
}

TEST(KelM2TuvLoop, SuppressedEdgeLeavesItsSlot) {
  LoopFixture f({1, 1, 1});
  KelM2TuvLoop other(&f.engine, &f.face, nullptr, 0);
  // The edge's first slot holds another loop, its second this one.
  KelM2TuvEdge* edge = f.Edge(2);
  // The fixture's AddEdge had put this loop in slot 1. Moving it to slot 2 shows that the removal
  // clears the slot that holds the loop and leaves slot 1 alone.
  edge->ResetIncidentLoopData();
  edge->SetIncidentLoop(1, &other);
  edge->SetIncidentLoop(2, &f.loop);
  // Suppress_MED may null the pointer it is given, so it gets a copy and the edge can still be
  // inspected through the original.
  KelM2TuvEdge* held = edge;
  EXPECT_EQ(f.loop.Suppress_MED(held), 2);
  EXPECT_EQ(held, edge);
  EXPECT_EQ(edge->GetIncidentLoop(1), &other);
  EXPECT_EQ(edge->GetIncidentLoop(2), nullptr);
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 3}));
  EXPECT_EQ(f.Sides(), (std::vector<int>{1, 1}));
  held = edge;
  EXPECT_EQ(f.loop.Suppress_MED(held), 0);
  KelM2TuvEdge* none = nullptr;
  EXPECT_EQ(f.loop.Suppress_MED(none), 0);
}

// An edge made during the migration that no loop uses any more goes, with its p-curves made
// during the migration; the caller's pointer is nulled.
TEST(KelM2TuvLoop, AnEdgeMadeOnTheWayIsDeletedWhenNoLoopUsesIt) {
  LoopFixture f({1, 1, 1});
  // Key 0 marks an object made during the migration, which the removal may delete. The p-curve
  // with key 77 lives on the stack and must be left alone when its edge goes.
  auto* made = new KelM2TuvEdge(&f.engine, nullptr, 0);
  auto* madePCurve = new KelM2TuvPCurve(nullptr, static_cast<KelMMMPCurve*>(nullptr), 0);
  KelM2TuvPCurve keyed(nullptr, static_cast<KelMMMPCurve*>(nullptr), 77);
  made->AddPCurve(madePCurve, 1);
  made->AddPCurve(&keyed, -1);
  made->SetIncidentLoop(2, &f.loop);
  // Position 4 is one past the last of three edges, so inserting before it appends.
  f.loop.InsertEdge_ind(made, 1, 4);
  KelM2TuvEdge* held = made;
  EXPECT_EQ(f.loop.Suppress_MED(held), 4);
  EXPECT_EQ(held, nullptr);  // the sanitizer finds the edge or its p-curve if they stayed
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 2, 3}));
}

TEST(KelM2TuvLoop, ALoopLeftWithOneEdgeThrowsAfterTheRemoval) {
  KelM2TuvTraceCapture capture;
  LoopFixture f({1, -1});
  KelM2TuvEdge* held = f.Edge(1);
  KelError* error = GevTkCompatCtx([&] { f.loop.Suppress_MED(held); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  // The edge is already out of the list when the error is thrown, so a caller that catches it
  // finds the loop shortened, not restored.
  EXPECT_EQ(f.Keys(), (std::vector<int>{2}));
  EXPECT_TRUE(Has(capture.err, "KelM2TuvLoop::Suppress : _edges->Size() < 2")) << capture.err;
  EXPECT_TRUE(Has(capture.err, " : only one edge left in mloop ")) << capture.err;
}

TEST(KelM2TuvLoop, DuplicatedEdgePositionsFollowASplit) {
  LoopFixture f({1, 1, 1, 1, 1});
  EXPECT_FALSE(f.face.HasDupMED());
  f.loop.AddDupEdCouple(2, 5);
  EXPECT_TRUE(f.face.HasDupMED());
  EXPECT_EQ(f.loop.hasDupMed(), 2);
  auto* children = new KelM2TuvObjects;
  for (int i = 0; i < 3; ++i) children->Append(new KelM2TuvEdge(&f.engine, nullptr, 0));
  f.Edge(3)->SetChildrenSplit(children);
  f.loop.UpdateDupMedIndList(f.Edge(3));
  const KelRawCollint& couples = *f.loop.GetDupEdCouples();
  // A split into three children adds two positions after edge 3: position 2 lies before it and
  // stays, while 5 becomes 5 + 3 - 1 = 7.
  EXPECT_EQ(couples[1], 2);
  EXPECT_EQ(couples[2], 7);
}

// A reversed face's loop is turned round: a declared couple (the seam given as two MEDs) still
// names the same two MEDs, at their new positions.
TEST(KelM2TuvLoop, DuplicatedEdgePositionsFollowAnInversion) {
  LoopFixture f({1, 1, 1, 1, 1});
  f.loop.AddDupEdCouple(1, 4);
  KelM2TuvEdge* first = f.Edge(1);
  KelM2TuvEdge* fourth = f.Edge(4);
  f.loop.InvertPublic();
  const KelRawCollint& couples = *f.loop.GetDupEdCouples();
  // In a loop of n edges, position p becomes n + 1 - p: here 1 gives 5 and 4 gives 2. The couple
  // keeps its order and is not sorted, so its first entry still names the same edge.
  EXPECT_EQ(couples[1], 5);
  EXPECT_EQ(couples[2], 2);
  EXPECT_EQ(f.loop.GetMED_ind(couples[1]), first);
  EXPECT_EQ(f.loop.GetMED_ind(couples[2]), fourth);
}

// The v-edges of every edge, each in the loop's direction.
TEST(KelM2TuvLoop, ListsItsVEdgesInLoopOrder) {
  LoopFixture f({1, -1, 2});
  const int counts[] = {2, 3, 1};
  for (int i = 1; i <= 3; ++i) {
    auto* vedges = new KelM2TuvObjects;
    for (int k = 0; k < counts[i - 1]; ++k) vedges->Append(new KelM2TuvVEdge(&f.engine, nullptr, 1, f.Edge(i)));
    f.Edge(i)->SetVEdges(vedges);
  }
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  // The entries are read up to 6 below, so a wrong count has to stop the test here.
  ASSERT_EQ(f.loop.MakeLVE(vedges, sides), 6);
  const KelM2TuvObjects& e1 = *f.Edge(1)->GetLVE();
  const KelM2TuvObjects& e2 = *f.Edge(2)->GetLVE();
  const KelM2TuvObjects& e3 = *f.Edge(3)->GetLVE();
  // Edge 2 has side -1, so its three v-edges are listed from last to first with side -1. Edge 3,
  // with side 2, is listed forwards and its v-edge gets side 1.
  const KelM2TuvObject* expected[] = {e1[1], e1[2], e2[3], e2[2], e2[1], e3[1]};
  const int expectedSides[] = {1, 1, -1, -1, -1, 1};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(vedges[i], expected[i - 1]) << i;
    EXPECT_EQ(sides[i], expectedSides[i - 1]) << i;
  }
}

}  // namespace

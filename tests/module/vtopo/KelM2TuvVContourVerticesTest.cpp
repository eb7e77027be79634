#include <gtest/gtest.h>

#include <memory>

#include "KelGeoFactory.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMacroPoint.h"
#include "KelMathPoint.h"

namespace {

// One M face with one loop on the plane z = 0: an M edge round the unit square in four
// v-edges, (0,0) (1,0) (1,1) (0,1), chained into a closed circuit, and one closed contour of
// them in a virtual face without patch. The loop takes the edge with the orientation given.
struct Square {
  KelM2TuvHostCellsBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  std::unique_ptr<KelM2TuvVFace> vface;
  KelM2TuvVContour* contour = nullptr;

  explicit Square(short orientation = 1) {
    loop->AddEdge(edge, orientation);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    V(4)->SetChainNext(V(1), face);
    V(1)->SetChainPrev(V(4), face);
    unsigned char full = 0;
    vface.reset(new KelM2TuvVFace(b.engine, face, nullptr, 1, full));
    contour = new KelM2TuvVContour(vface.get(), nullptr);
    for (int i = 1; i <= 4; ++i) contour->InsertVEdge(V(i), 0);
    auto* contours = new KelM2TuvObjects;
    contours->Append(contour);
    vface->SetContours(contours);
  }
  KelM2TuvVEdge* V(int i) const { return KelM2TuvVEdgeBench::VEdge(edge, i); }
  KelM2TuvCellMerger* Merger() const { return b.engine->GetOrMakeCellMerger(); }
  void Build(KelM2TuvVEdge* a, int endA, KelM2TuvVEdge* c, int endC, const KelMathPoint* point,
             unsigned short& redo) {
    KelM2TuvVEdge* request[2] = {a, c};
    const int ends[2] = {endA, endC};
    contour->BuildVertexBetween(request, ends, 2, point, redo);
  }
};

bool At(KelVertex* vertex, double x, double y) {
  KelMathPoint p;
  return vertex && vertex->GetCoord(p) && p.DistanceTo(KelMathPoint(x, y, 0)) < 1e-9;
}

// The joints are found along the M edge, whichever way the loop runs through it: a v-edge
// of an edge reversed in the face still meets its neighbour before it at its own start.
TEST(KelM2TuvVContourVertices, AClosedContourGetsOneSharedVertexAtEachJoint) {
  for (const short orientation : {1, -1}) {
    SCOPED_TRACE(orientation);
    Square t(orientation);
    unsigned short redo = 0;
    t.contour->MakeVertices(redo);
    EXPECT_EQ(redo, 0);
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 1; i <= 4; ++i) {
      KelM2TuvVEdge* next = t.V(i % 4 + 1);
      ASSERT_NE(t.V(i)->GetEndKelVertex(), nullptr) << i;
      EXPECT_EQ(t.V(i)->GetEndKelVertex(), next->GetStartKelVertex()) << i;
      EXPECT_TRUE(At(t.V(i)->GetEndKelVertex(), corners[i % 4][0], corners[i % 4][1])) << i;
      // Both ends gave their point to the vertex's macro point.
      EXPECT_EQ(t.V(i)->GetEndKelVertex()->GetMacroPoint()->GetNumberOfPoints(), 2) << i;
      EXPECT_NE(t.V(i)->GetStartKelVertex(), t.V(i)->GetEndKelVertex()) << i;
    }
  }
}

// The vertex of the second end goes into the first's; the merge is a change, so the contour
// is walked again, and the walk after it changes nothing.
TEST(KelM2TuvVContourVertices, TwoVerticesAtOneJointAreMergedAndTheContourRedone) {
  Square t;
  KelVertex* x = t.b.Vertex(1, 0);
  KelVertex* y = t.b.Vertex(1, 0);
  t.V(1)->AssignV1(x);
  t.V(2)->AssignV0(y);
  unsigned short redo = 0;
  t.Build(t.V(1), 1, t.V(2), 0, t.V(2)->GetStartMPt(), redo);
  EXPECT_GT(redo, 0);
  EXPECT_EQ(t.V(2)->GetStartKelVertex(), x);
  EXPECT_TRUE(t.Merger()->IsMergeDeletedVertex(y));
  redo = 0;
  t.Build(t.V(1), 1, t.V(2), 0, t.V(2)->GetStartMPt(), redo);
  EXPECT_EQ(redo, 0);
  EXPECT_EQ(t.V(1)->GetEndKelVertex(), x);
}

// A vertex made at the point of its M vertex (a plain point, no macro point) stays where it
// is when it becomes the reference of a request, whether the other end carries it already or
// takes it now: it never ends without point.
TEST(KelM2TuvVContourVertices, AReferenceVertexAtThePointOfItsMVertexKeepsThatPoint) {
  for (const bool both : {true, false}) {
    SCOPED_TRACE(both);
    Square t;
    KelVertex* x = t.b.Vertex(1, 0);
    t.V(1)->AssignV1(x);
    if (both) t.V(2)->AssignV0(x);
    unsigned short redo = 0;
    t.Build(t.V(1), 1, t.V(2), 0, t.V(2)->GetStartMPt(), redo);
    EXPECT_EQ(t.V(2)->GetStartKelVertex(), x);
    EXPECT_EQ(x->GetMacroPoint(), nullptr);
    EXPECT_TRUE(At(x, 1, 0));
  }
}

// An earlier end that merged counts, whatever the check of a later end answers.
TEST(KelM2TuvVContourVertices, AMergeFollowedByACheckAnsweringZeroKeepsTheRedo) {
  Square t;
  KelVertex* x = t.b.Vertex(1, 0);
  KelVertex* y = t.b.Vertex(1, 0);
  KelVertex* z = t.b.Vertex(1, 0);
  t.V(1)->AssignV1(x);
  t.V(2)->AssignV0(y);
  auto* third = t.b.Side({1, 0}, {2, 0}, z, t.b.Vertex(2, 0), false);
  KelM2TuvVEdge* request[3] = {t.V(1), t.V(2), third};
  const int ends[3] = {1, 0, 0};
  unsigned short redo = 0;
  t.contour->BuildVertexBetween(request, ends, 3, t.V(2)->GetStartMPt(), redo);
  EXPECT_EQ(redo, 2);
  EXPECT_EQ(third->GetStartKelVertex(), x);
  EXPECT_EQ(t.V(2)->GetStartKelVertex(), x);
}

// V2 runs from y to x: merging y into x would close it on itself.
TEST(KelM2TuvVContourVertices, AVEdgeBetweenTheTwoMergedVertices) {
  struct Case {
    int strictSmall;
    const char* key;
    unsigned short redo;
  };
  for (const Case c : {Case{0, "", 1}, Case{1, "UnMergedEdgeERR_404", 0}}) {
    KelM2TuvVars::KelM2TuvVEdgeIsSmall = c.strictSmall;
    Square t;
    KelVertex* x = t.b.Vertex(1, 1);
    KelVertex* y = t.b.Vertex(1, 0);
    t.V(1)->AssignV1(x);
    t.V(2)->AssignV0(y);
    t.V(2)->AssignV1(x);
    unsigned short redo = 0;
    EXPECT_EQ(ThrownKey([&] { t.Build(t.V(1), 1, t.V(2), 0, t.V(2)->GetStartMPt(), redo); }), c.key);
    EXPECT_EQ(redo, c.redo);
    // Suppressed: its neighbours are chained to each other.
    EXPECT_EQ(t.V(1)->GetChainNext(t.face) == t.V(3), c.redo == 1);
  }
}

// With the switch at 7 a deleted reference is not merged into: the request fails, and a
// collected vertex that ends a host edge stays in the factory.
TEST(KelM2TuvVContourVertices, AReferenceAlreadyDeletedByAMergeFailsTheRequest) {
  KelM2TuvVars::KelM2Tuvidicead = 7;
  Square t;
  KelVertex* x = t.b.Vertex(1, 0);
  KelVertex* y = t.b.Vertex(1, 0);
  KelM2TuvVEdge* side = t.b.Side({1, 0}, {2, 0}, y, t.b.Vertex(2, 0));
  t.V(1)->AssignV1(x);
  t.Merger()->AddDeletedVertexByMerge(x);
  unsigned short redo = 0;
  EXPECT_EQ(ThrownKey([&] { t.Build(t.V(1), 1, side, 0, side->GetStartMPt(), redo); }), "UnMergedEdgeERR_404");
  EXPECT_EQ(side->GetEdge()->GetVertex(KelEdge::StartSide), y);
  EXPECT_FALSE(t.Merger()->IsDeletedOrMergeDeletedVertex(y));
  EXPECT_EQ(y->GetContainer(), t.b.factory);
}

// End code 10 takes the end nearest to the contact point, the end on a tie.
TEST(KelM2TuvVContourVertices, EndCodeTenTakesTheNearestEndAndTheEndOnATie) {
  struct Case {
    double x;
    bool atEnd;
  };
  for (const Case c : {Case{0.5, true}, Case{0.25, false}, Case{0.75, true}}) {
    Square t;
    KelM2TuvVEdge* other = t.b.Side({c.x, 0}, {c.x, -1}, nullptr, nullptr, false);
    const KelMathPoint point(c.x, 0, 0);
    unsigned short redo = 0;
    t.Build(t.V(1), 10, other, 0, &point, redo);
    KelVertex* given = other->GetStartKelVertex();
    ASSERT_NE(given, nullptr) << c.x;
    EXPECT_EQ(t.V(1)->GetEndKelVertex() == given, c.atEnd) << c.x;
    EXPECT_EQ(t.V(1)->GetStartKelVertex() == given, !c.atEnd) << c.x;
  }
}

// Without contact point the two ends meet where the first v-edge's end is nearest to the
// second; fewer than two ends make nothing.
TEST(KelM2TuvVContourVertices, TheContactPointIsSearchedAndLoneEndsGetNothing) {
  Square t;
  unsigned short redo = 0;
  KelM2TuvVEdge* one[1] = {t.V(1)};
  const int end[1] = {1};
  t.contour->BuildVertexBetween(one, end, 1, nullptr, redo);
  EXPECT_EQ(t.V(1)->GetEndKelVertex(), nullptr);
  t.Build(t.V(2), 10, t.V(3), 10, nullptr, redo);
  EXPECT_EQ(redo, 0);
  EXPECT_TRUE(At(t.V(2)->GetEndKelVertex(), 1, 1));
  EXPECT_EQ(t.V(2)->GetEndKelVertex(), t.V(3)->GetStartKelVertex());
}

// Without border the neighbouring virtual faces cannot be asked.
TEST(KelM2TuvVContourVertices, NoVEdgeBetweenWithoutBorder) {
  Square t;
  unsigned short redo = 0;
  KelM2TuvObjects* list = reinterpret_cast<KelM2TuvObjects*>(&t);
  int end = 3;
  EXPECT_EQ(t.contour->GetVEdgeBetween(t.V(1), 1, t.V(2), 0, list, end), nullptr);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(ThrownKey([&] { t.contour->MakeVertexBetween(t.V(1), 1, t.V(2), 0, nullptr, redo); }),
            "MiscErrorERR_300");
}

}  // namespace

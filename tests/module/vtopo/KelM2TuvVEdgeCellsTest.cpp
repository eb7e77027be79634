#include <gtest/gtest.h>

#include "KelBasicCurve.h"
#include "KelBody.h"
#include "GevTkCompatCtx.h"
#include "KelEdge.h"
#include "KelError.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvCellMerger.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelVertex.h"

namespace {

// v-edges of one M edge along the x axis, chained in one face; host vertices are the cube's.
struct Cells {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge;
  explicit Cells(const std::vector<KelSurParam>& points) : edge(b.Edge(points)) {
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
  }
  KelM2TuvVEdge* V(int i) const { return KelM2TuvVEdgeBench::VEdge(edge, i); }
  KelVertex* X(int i) const { return b.bench.cube.vertices[static_cast<size_t>(i)]; }
  void Ends(int i, KelVertex* v0, KelVertex* v1) const {
    V(i)->AssignV0(v0);
    V(i)->AssignV1(v1);
  }
};

const std::vector<KelSurParam> kThree = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};

// A closed curve of one v-edge: the unit circle run once, chord 0, length 2 pi.
KelEdgeCurve* Circle(KelM2TuvVEdgeBench& b) {
  KelListPtrKelCurve curves;
  KelRawCollint orientations;
  curves.Append(b.factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, 6.283185307179586));
  orientations.Append(1);
  return b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
}

TEST(KelM2TuvVEdgeCells, VertexReplacement) {
  struct Case {
    const char* name;
    std::function<void(Cells&)> check;
  };
  const Case cases[] = {
      {"A to A",
       [](Cells& t) {
         t.Ends(1, t.X(0), t.X(1));
         short count = 5;
         EXPECT_TRUE(t.V(1)->ReplaceKelVertex(t.X(1), t.X(1), count));
         EXPECT_EQ(t.V(1)->GetEndKelVertex(), t.X(1));
       }},
      {"a-b-c where a ends and b starts at A",
       [](Cells& t) {
         t.Ends(1, t.X(0), t.X(1));
         t.Ends(2, t.X(1), t.X(2));
         t.Ends(3, t.X(2), t.X(3));
         short count = 5;
         EXPECT_TRUE(t.V(1)->ReplaceKelVertex(t.X(1), t.X(7), count));
         EXPECT_EQ(count, 0);
         EXPECT_EQ(t.V(1)->GetEndKelVertex(), t.X(7));
         EXPECT_EQ(t.V(2)->GetStartKelVertex(), t.X(7));
         EXPECT_EQ(t.V(3)->GetStartKelVertex(), t.X(2));
         EXPECT_TRUE(t.V(2)->HasKelVertex(t.X(7)));
         EXPECT_FALSE(t.V(2)->HasKelVertex(t.X(1)));
         EXPECT_FALSE(t.V(2)->HasKelVertex(nullptr));
         short flag = 0;
         EXPECT_FALSE(t.V(3)->ReplaceKelVertexAtEnds(t.X(1), t.X(7), flag, count));
       }},
      {"a straight v-edge whose two ends get one vertex",
       [](Cells& t) {
         t.Ends(2, t.X(1), t.X(2));
         short count = 0;
         EXPECT_EQ(t.V(2)->SetKelVertexAt(t.X(1), 1, count), 1);
         EXPECT_EQ(count, 1);
         EXPECT_TRUE(t.V(2)->IsUVDestroyed());
         EXPECT_EQ(t.V(1)->GetChainNext(t.face), t.V(3));
       }},
      {"end code 10",
       [](Cells& t) {
         t.Ends(2, t.X(1), t.X(2));
         short count = 3;
         EXPECT_EQ(t.V(2)->SetKelVertexAt(t.X(5), 10, count), 0);
         EXPECT_EQ(t.V(2)->GetStartKelVertex(), t.X(1));
         EXPECT_EQ(t.V(2)->GetEndKelVertex(), t.X(2));
       }},
      {"the end nearest to a point",
       [](Cells& t) {
         t.Ends(2, t.X(1), t.X(2));
         short count = 0;
         EXPECT_EQ(t.V(2)->SetKelVertexNearestTo(t.X(6), {1.9, 0, 0}, count), 1);
         EXPECT_EQ(t.V(2)->GetEndKelVertex(), t.X(6));
         EXPECT_EQ(t.V(2)->GetKelVertexNearestTo({1.1, 0, 0}), t.X(1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cells t(kThree);
    c.check(t);
  }
}

// The replaced vertex is gone into the new one: an end's M vertex that held it takes the new
// one with the end (else the merge of two corners given as two M vertices, say across a tiny
// edge dropped from the loop, fails the face); one that holds a third vertex still refuses.
TEST(KelM2TuvVEdgeCells, AnEndsMVertexFollowsTheVertexItHeld) {
  Cells t(kThree);
  KelM2TuvVertex held(t.b.engine, nullptr, 0), third(t.b.engine, nullptr, 0);
  held.CheckVertex(t.X(1));
  third.CheckVertex(t.X(5));
  t.Ends(1, t.X(0), t.X(1));
  t.Ends(2, t.X(1), t.X(2));
  t.Ends(3, t.X(2), t.X(3));
  t.V(2)->SetStartVertexObject(&held);
  t.V(3)->SetStartVertexObject(&third);
  short count = 5;
  EXPECT_TRUE(t.V(1)->ReplaceKelVertex(t.X(1), t.X(7), count));
  EXPECT_EQ(t.V(2)->GetStartKelVertex(), t.X(7));
  EXPECT_EQ(held.GetVertexIfAny(), t.X(7));
  KelError* error = GevTkCompatCtx([&] { t.V(2)->ReplaceKelVertex(t.X(2), t.X(6), count); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  error->Flush();
  EXPECT_EQ(third.GetVertexIfAny(), t.X(5));
  t.V(2)->SetStartVertexObject(nullptr);
  t.V(3)->SetStartVertexObject(nullptr);
}

// A merge removes the merged vertex while an end still holds it: the trace of the end's new
// vertex prints the dead one by its address only, never reading it.
TEST(KelM2TuvVEdgeCells, AnEndsDeadVertexIsTracedByItsAddressOnly) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 2;
  Cells t(kThree);
  t.b.engine->SetWorkingBody(t.b.bench.cube.body);
  KelVertex* dead = t.b.bench.cube.body->CreateVertex();
  t.V(1)->AssignV0(dead);
  bool keptGone = true, mergedGone = false;
  ASSERT_EQ(t.b.engine->GetOrMakeCellMerger()->MergeKelVertices(t.X(0), dead, 1, keptGone, mergedGone), 0);
  ASSERT_TRUE(mergedGone);
  t.V(1)->AssignV0(t.X(0));
  EXPECT_TRUE(Has(capture.out, "::AssignV0 : @ [KelVertex DELETED (Merge)]")) << capture.out;
  EXPECT_EQ(t.V(1)->GetStartKelVertex(), t.X(0));
}

// Both ends of a one-v-edge circle hold the old vertex: both take the new one, and the circle,
// which is not small, is kept.
TEST(KelM2TuvVEdgeCells, BothEndsOfACircleTakeTheNewVertex) {
  Cells t({{0, 0}, {1, 0}});
  auto* circle = new KelM2TuvVEdge(t.b.engine, Circle(t.b), 1, t.edge);
  circle->AllocateAChain(t.face);
  circle->AssignV0(t.X(1));
  circle->AssignV1(t.X(1));
  short flag = 5, count = 5;
  EXPECT_TRUE(circle->ReplaceKelVertexAtEnds(t.X(1), t.X(4), flag, count));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(circle->GetStartKelVertex(), t.X(4));
  EXPECT_EQ(circle->GetEndKelVertex(), t.X(4));
  EXPECT_FALSE(circle->IsUVDestroyed());
  EXPECT_FALSE(circle->IsSmall());
  EXPECT_EQ(circle->CheckVertex(flag), 0);
  EXPECT_EQ(flag, 0);
  circle->Release();
}

TEST(KelM2TuvVEdgeCells, WithTheSwitchOnlyAVEdgeShorterThanThePointToleranceIsSmall) {
  Cells t({{0, 0}, {1, 0}, {1.0001, 0}});
  KelM2TuvVars::KelM2TuvVEdgeIsSmall = 1;
  EXPECT_FALSE(t.V(1)->IsSmall());
  EXPECT_TRUE(t.V(2)->IsSmall());
  t.Ends(1, t.X(1), t.X(1));
  short flag = 5;
  EXPECT_EQ(t.V(1)->CheckVertex(flag), 0);  // kept: one vertex at both ends
  EXPECT_FALSE(t.V(1)->IsUVDestroyed());
  KelM2TuvVars::KelM2TuvVEdgeIsSmall = 0;
  EXPECT_TRUE(t.V(1)->IsSmall());  // a chord longer than half its length
}

// Every v-edge starts at A: the replacement spreads along the whole chain on a work list.
TEST(KelM2TuvVEdgeCells, AReplacementAlongALongChainDoesNotExhaustTheStack) {
  std::vector<KelSurParam> points;
  for (int i = 0; i <= 5000; ++i) points.push_back({static_cast<double>(i), 0});
  Cells t(points);
  for (int i = 1; i <= 5000; ++i) t.Ends(i, t.X(0), t.X(1));
  short count = 5;
  EXPECT_TRUE(t.V(5000)->ReplaceKelVertex(t.X(0), t.X(2), count));
  EXPECT_EQ(count, 0);
  for (int i : {1, 2500, 5000}) EXPECT_EQ(t.V(i)->GetStartKelVertex(), t.X(2)) << i;
}

TEST(KelM2TuvVEdgeCells, MakeEdge) {
  Cells t({{0, 0}, {1, 0}});
  t.b.engine->SetWorkingBody(t.b.bench.cube.body);
  KelM2TuvVEdge* vedge = t.V(1);
  EXPECT_EQ(ThrownKey([&] { vedge->MakeEdge(); }), "MiscErrorERR_300");  // no vertex
  t.Ends(1, t.X(1), t.X(1));
  EXPECT_EQ(ThrownKey([&] { vedge->MakeEdge(); }), "MiscErrorERR_300");  // the same one
  EXPECT_EQ(vedge->GetEdge(), nullptr);
  t.Ends(1, t.X(0), t.X(1));
  vedge->MakeEdge();
  KelEdge* edge = vedge->GetEdge();
  ASSERT_NE(edge, nullptr);
  vedge->MakeEdge();
  EXPECT_EQ(vedge->GetEdge(), edge);
  EXPECT_EQ(edge->GetCurve(), vedge->GetEdgeCurve());
  EXPECT_EQ(edge->GetCurveOrientation(), 1);
  EXPECT_EQ(edge->GetVertex(KelEdge::StartSide), t.X(0));
  EXPECT_EQ(edge->GetVertex(KelEdge::EndSide), t.X(1));
  EXPECT_EQ(t.X(0)->GetPointOnEdgeCurve(edge, KelEdge::StartSide), vedge->GetPoec(0));
  EXPECT_EQ(t.X(1)->GetPointOnEdgeCurve(edge, KelEdge::EndSide), vedge->GetPoec(1));
  EXPECT_FALSE(vedge->IsEdgeVertexMismatch(-1));
  vedge->AssignV1(t.X(3));
  EXPECT_TRUE(vedge->IsEdgeVertexMismatch(1));
  EXPECT_FALSE(vedge->IsEdgeVertexMismatch(0));
  EXPECT_TRUE(vedge->IsEdgeVertexMismatch(-1));
  vedge->UpdateVertices();
  EXPECT_EQ(vedge->GetEndKelVertex(), t.X(1));
}

// A circle of one v-edge closes on itself: its host edge starts and ends on its one vertex,
// which holds both of the edge's points on edge curve. A straight v-edge whose two ends took
// one vertex has collapsed and still makes no edge.
TEST(KelM2TuvVEdgeCells, ACircleOfOneVEdgeMakesAnEdgeClosedOnItsOneVertex) {
  Cells t({{0, 0}, {1, 0}});
  t.b.engine->SetWorkingBody(t.b.bench.cube.body);
  auto* circle = new KelM2TuvVEdge(t.b.engine, Circle(t.b), 1, t.edge);
  circle->AllocateAChain(t.face);
  EXPECT_TRUE(circle->IsClosedOnItself());
  EXPECT_FALSE(t.V(1)->IsClosedOnItself());
  circle->AssignV0(t.X(1));
  circle->AssignV1(t.X(1));
  circle->MakeEdge();
  KelEdge* edge = circle->GetEdge();
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->GetVertex(KelEdge::StartSide), t.X(1));
  EXPECT_EQ(edge->GetVertex(KelEdge::EndSide), t.X(1));
  EXPECT_EQ(t.X(1)->GetPointOnEdgeCurve(edge, KelEdge::StartSide), circle->GetPoec(0));
  EXPECT_EQ(t.X(1)->GetPointOnEdgeCurve(edge, KelEdge::EndSide), circle->GetPoec(1));
  t.Ends(1, t.X(2), t.X(2));
  EXPECT_EQ(ThrownKey([&] { t.V(1)->MakeEdge(); }), "MiscErrorERR_300");
  EXPECT_EQ(t.V(1)->GetEdge(), nullptr);
  circle->Release();
}

}  // namespace

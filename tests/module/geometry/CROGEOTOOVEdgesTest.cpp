#include <gtest/gtest.h>

#include "CROGEOTOO.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelMathPoint.h"

namespace {

// The facing ends of v-edges of one face, read through their chains: a-b-c from (0, 0) to
// (3, 0), and x-y closing a chain of two.
TEST(CROGEOTOOVEdges, SquareDistanceBetweenTheFacingEndsOfTwoVEdges) {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  b.Loop(face)->AddEdge(edge, 1);
  KelM2TuvVEdgeBench::LinkAlong(edge, face);
  KelM2TuvVEdge* a = KelM2TuvVEdgeBench::VEdge(edge, 1);
  KelM2TuvVEdge* vb = KelM2TuvVEdgeBench::VEdge(edge, 2);
  KelM2TuvVEdge* c = KelM2TuvVEdgeBench::VEdge(edge, 3);
  struct Case {
    KelM2TuvVEdge* v1;
    KelM2TuvVEdge* v2;
    double expected;
    KelMathPoint p, q;
  };
  const Case cases[] = {{vb, a, 0.0, {1, 0, 0}, {1, 0, 0}},  // b follows a
                        {a, c, 1.0, {2, 0, 0}, {1, 0, 0}},   // not chained: end of a, start of c
                        {c, a, 9.0, {0, 0, 0}, {3, 0, 0}}};
  for (const Case& k : cases) {
    KelMathPoint p{-9, -9, -9}, q{-9, -9, -9};
    EXPECT_NEAR(VEdgeEndsSquareDistance(face, k.v1, k.v2, &p, &q), k.expected, 1e-12);
    EXPECT_NEAR(p.DistanceTo(k.p), 0, 1e-12);
    EXPECT_NEAR(q.DistanceTo(k.q), 0, 1e-12);
  }

  KelM2TuvEdge* pair = b.Edge({{0, 1}, {1, 1}, {0, 1}});
  b.Loop(face)->AddEdge(pair, 1);
  KelM2TuvVEdgeBench::LinkAlong(pair, face);
  KelM2TuvVEdge* x = KelM2TuvVEdgeBench::VEdge(pair, 1);
  KelM2TuvVEdge* y = KelM2TuvVEdgeBench::VEdge(pair, 2);
  y->SetChainNext(x, face);
  x->SetChainPrev(y, face);
  KelMathPoint p{-9, -9, -9};
  EXPECT_EQ(VEdgeEndsSquareDistance(face, x, y, &p, nullptr), 0.0);
  EXPECT_NEAR(p.DistanceTo({-9, -9, -9}), 0, 1e-12);
}

}  // namespace

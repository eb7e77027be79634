#include <gtest/gtest.h>

#include "CROGEOTOO.h"
#include "KelIsoParameter.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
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

namespace {

double ParamV(const KelM2TuvPatchParam& p) { return p.GetSurParamRaw().GetParamV(); }

}  // namespace

// Around a prism of three pieces closed in V: the junction of two v-edges is read at their
// facing ends through the chain, and across the seam at v = 0 / v = 3 only.
TEST(CROGEOTOOVEdges, TheJunctionOfTwoVEdgesAcrossTheSeamOfTheFace) {
  KelM2TuvGridFaceBench g(1, 3, KelM2TuvGridFaceBench::Prism);
  KelM2TuvFace* face = g.face.get();
  ASSERT_TRUE(face->IsSurfaceClosedOn(KelIsoParamU));
  ASSERT_FALSE(face->IsSurfaceClosedOn(KelIsoParamV));
  struct Case {
    const char* name;
    int j1;
    double from1, to1;
    int j2;
    double from2, to2;
    bool chained, across;
    double a, b;  // V of the facing ends
  } cases[] = {
      {"chained over the seam", 2, 2.5, 3, 0, 0, 0.5, true, true, 3, 0},
      {"chained inside", 0, 0.5, 1, 1, 1, 1.5, true, false, 1, 1},
      {"unchained over the seam", 2, 2.98, 2.5, 0, 0.5, 0.02, false, true, 2.98, 0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvVEdge* v1 = g.VEdge(0, c.j1, {0.5, c.from1}, {0.5, c.to1});
    KelM2TuvVEdge* v2 = g.VEdge(0, c.j2, {0.5, c.from2}, {0.5, c.to2});
    if (c.chained) g.Chain(v1, v2);
    KelM2TuvExtremityPair pair(nullptr);
    EXPECT_EQ(CROGEOTOO::AreAcrossSeamDegenOnFace(v1, v2, face, nullptr, &pair, nullptr), c.across);
    KelM2TuvVEdge *e1 = nullptr, *e2 = nullptr;
    pair.GetVEdges(e1, e2);
    EXPECT_EQ(e1, v1);
    EXPECT_EQ(e2, v2);
    KelM2TuvPatchParam a, b;
    pair.GetPatchParams(a, b);
    EXPECT_EQ(a.GetPatch(), g.Patch(0, c.j1));
    EXPECT_DOUBLE_EQ(ParamV(a), c.a);
    EXPECT_DOUBLE_EQ(ParamV(b), c.b);
    // Without a pair the answer is the same.
    EXPECT_EQ(CROGEOTOO::AreAcrossSeamDegenOnFace(v1, v2, face, nullptr, nullptr, nullptr), c.across);
  }
}

// The refusals: no face, a virtual face of another M face, a surface closed nowhere, or the
// closure of a patch's own piece. The pair names the v-edges on each of them; its parameters
// only once they were read.
TEST(CROGEOTOOVEdges, AJunctionOutsideAClosedFaceIsAcrossNothing) {
  KelM2TuvGridFaceBench g(1, 3, KelM2TuvGridFaceBench::Prism);
  KelM2TuvVEdge* v1 = g.VEdge(0, 2, {0.5, 2.5}, {0.5, 3});
  KelM2TuvVEdge* v2 = g.VEdge(0, 0, {0.5, 0}, {0.5, 0.5});
  g.Chain(v1, v2);
  unsigned char full = 0;
  KelM2TuvFace other(g.engine, nullptr, 801);
  KelM2TuvVFace foreign(g.engine, &other, g.Patch(0, 2), 1, full);
  KelM2TuvVFace own(g.engine, g.face.get(), g.Patch(0, 2), 1, full);
  bool usePatch = true;
  struct Case {
    const char* name;
    KelM2TuvFace* face;
    KelM2TuvVFace* vface;
    bool* usePatch;
    bool paramsRead;
  } cases[] = {
      {"no face", nullptr, nullptr, nullptr, false},
      {"another face's virtual face", g.face.get(), &foreign, nullptr, false},
      {"the piece of the patch is open", g.face.get(), &own, &usePatch, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvExtremityPair pair(nullptr);
    EXPECT_FALSE(CROGEOTOO::AreAcrossSeamDegenOnFace(v1, v2, c.face, c.vface, &pair, c.usePatch));
    KelM2TuvVEdge *e1 = nullptr, *e2 = nullptr;
    pair.GetVEdges(e1, e2);
    EXPECT_EQ(e1, v1);
    EXPECT_EQ(e2, v2);
    KelM2TuvPatchParam a, b;
    pair.GetPatchParams(a, b);
    EXPECT_FALSE(a.IsComputed());
  }
  // The face's own virtual face with its surface's closure: across.
  EXPECT_TRUE(CROGEOTOO::AreAcrossSeamDegenOnFace(v1, v2, g.face.get(), &own, nullptr, nullptr));
  EXPECT_FALSE(CROGEOTOO::AreAcrossSeamDegenOnFace(nullptr, v2, g.face.get(), nullptr, nullptr, nullptr));

  KelM2TuvGridFaceBench flat(1, 3);
  KelM2TuvVEdge* f1 = flat.VEdge(0, 2, {0.5, 2.5}, {0.5, 3});
  KelM2TuvVEdge* f2 = flat.VEdge(0, 0, {0.5, 0}, {0.5, 0.5});
  flat.Chain(f1, f2);
  EXPECT_FALSE(CROGEOTOO::AreAcrossSeamDegenOnFace(f1, f2, flat.face.get(), nullptr, nullptr, nullptr));
}

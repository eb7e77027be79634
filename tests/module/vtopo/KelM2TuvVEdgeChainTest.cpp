#include <gtest/gtest.h>

#include "KelBody.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelNullTrap.h"

namespace {

// a-b-c, the v-edges of one M edge from (0, 0) to (3, 0), chained along it in face F, whose
// loop runs the edge with the given side.
struct Chain {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  KelM2TuvVEdge* a = KelM2TuvVEdgeBench::VEdge(edge, 1);
  KelM2TuvVEdge* vb = KelM2TuvVEdgeBench::VEdge(edge, 2);
  KelM2TuvVEdge* c = KelM2TuvVEdgeBench::VEdge(edge, 3);
  explicit Chain(short side) {
    loop->AddEdge(edge, side);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
  }
};

TEST(KelM2TuvVEdgeChain, ChainsOfThreeVEdgesInOneFace) {
  struct Case {
    const char* name;
    short side;
    std::function<void(Chain&)> check;
  };
  const Case cases[] = {
      {"a neighbour set twice", 1,
       [](Chain& t) {
         EXPECT_EQ(ThrownKey([&] { t.a->SetChainNext(t.vb, t.face); }), "");
         EXPECT_EQ(t.a->GetChainNext(t.face), t.vb);
         EXPECT_EQ(t.vb->GetChainPrev(t.face), t.a);
         EXPECT_EQ(t.a->GetChainPrev(t.face), nullptr);
       }},
      {"a conflicting neighbour", 1,
       [](Chain& t) {
         KelError* error = GevTkCompatCtx([&] { t.a->SetChainNext(t.c, t.face); });
         ASSERT_NE(error, nullptr);
         EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
         auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
         ASSERT_NE(diagnosis, nullptr);
         ASSERT_EQ(diagnosis->GetLocationBodies1().Size(), 1);
         EXPECT_EQ(diagnosis->GetLocationBodies1()[1]->GetNbDomains(), 2);  // one wire per curve
         error->Flush();
         EXPECT_EQ(t.a->GetChainNext(t.face), t.vb);
       }},
      {"an empty slot reset", 1,
       [](Chain& t) {
         EXPECT_EQ(ThrownKey([&] { t.a->ResetChainPrev(t.face); }), "MiscErrorERR_300");
         EXPECT_EQ(ThrownKey([&] { t.a->ResetChainNext(t.face); }), "");
         EXPECT_EQ(t.a->GetChainNext(t.face), nullptr);
       }},
      {"the loop order on a forward edge", 1,
       [](Chain& t) {
         EXPECT_EQ(t.vb->GetNextInMFace(t.face), t.c);
         EXPECT_EQ(t.vb->GetPrevInMFace(t.face), t.a);
         EXPECT_EQ(t.vb->GetOrientationInMFace(t.face), 1);
       }},
      {"the loop order on a reversed edge", -1,
       [](Chain& t) {
         EXPECT_EQ(t.vb->GetNextInMFace(t.face), t.a);
         EXPECT_EQ(t.vb->GetPrevInMFace(t.face), t.c);
         EXPECT_EQ(t.vb->GetOrientationInMFace(t.face), -1);
       }},
      {"two links to one face", 1,
       [](Chain& t) {
         t.vb->AllocateAChain(t.face);
         ASSERT_EQ(t.vb->GetNbFaces(), 2);
         t.vb->GetLink(1)->chain[0] = t.a;
         EXPECT_EQ(t.vb->GetChainNext(t.face), t.c);
         EXPECT_EQ(t.vb->GetChainNextAt(1), nullptr);
         auto* d = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, t.edge);
         t.vb->ReplaceLink(t.a, d, t.face);
         EXPECT_EQ(t.vb->GetChainPrevAt(0), d);
         EXPECT_EQ(t.vb->GetChainPrevAt(1), d);
         d->Release();
       }},
      {"one link only", 1,
       [](Chain& t) {
         int slot = 0;
         EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot), nullptr);
         EXPECT_EQ(slot, 10);
       }},
      {"the middle one suppressed", 1,
       [](Chain& t) {
         EXPECT_EQ(t.face->MFSuppressVE(t.vb, t.a, t.c), 0);  // no grid yet
         t.vb->VEDSuppress();
         EXPECT_EQ(t.a->GetChainNext(t.face), t.c);
         EXPECT_EQ(t.c->GetChainPrev(t.face), t.a);
         EXPECT_TRUE(t.vb->GetLink(0)->records[0].IsDES());
         EXPECT_TRUE(t.vb->GetLink(0)->records[1].IsDES());
         EXPECT_TRUE(t.vb->IsUVDestroyed());
         EXPECT_FALSE(t.a->IsUVDestroyed());
         EXPECT_EQ(t.edge->GetLVE()->Locate(t.vb), 2);
         EXPECT_EQ(t.vb->GetChainNext(t.face), t.c);  // its own slots stay
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain(c.side);
    c.check(chain);
  }
}

// A v-edge shared by two faces: the neighbour on the same side in the next face, and the slot
// this v-edge has in that neighbour's link there.
TEST(KelM2TuvVEdgeChain, TheNeighbourInTheNextFace) {
  Chain t(1);
  KelM2TuvFace* other = t.b.Face();
  t.b.Loop(other)->AddEdge(t.edge, -1);
  KelM2TuvVEdgeBench::LinkAlong(t.edge, other);
  // The same neighbour there counts as none.
  int slot = 0;
  EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot), nullptr);
  EXPECT_EQ(slot, 10);
  auto* d = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, t.edge);
  t.vb->ReplaceLink(t.a, d, other);
  EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot), d);
  EXPECT_EQ(slot, 1);  // along the same M edge, b is after d
  d->Release();
}

// Two v-edges that meet at both their ends, one end in each face (a circle of two edges
// between the seams of its two faces): asked from the face where they meet and the end there,
// the neighbour is taken at that end, in the other face; the first face's record, where the
// neighbour sits at the other end, would give the v-edge of that other end.
TEST(KelM2TuvVEdgeChain, TheNeighbourInTheNextFaceAtTheEndWhereTheyMeet) {
  Chain t(1);
  KelM2TuvFace* other = t.b.Face();
  t.b.Loop(other)->AddEdge(t.edge, -1);
  KelM2TuvVEdgeBench::LinkAlong(t.edge, other);
  auto* e = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, t.edge);
  ASSERT_EQ(t.vb->GetNbFaces(), 2);
  t.vb->GetLink(1)->chain[0] = e;
  t.vb->GetLink(1)->chain[1] = t.a;
  int slot = 0;
  EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot), e);
  EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot, other, 1), t.c);
  EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot, t.face, 0), e);
  // A face whose record does not hold the neighbour at that end: the walk as without face.
  EXPECT_EQ(t.vb->GetChainNeighbourInNextFace(t.a, slot, other, 0), e);
  e->Release();
}

TEST(KelM2TuvVEdgeChain, UnlinkingAFaceEmptiesItsSlotsOnly) {
  Chain t(1);
  KelM2TuvFace* other = t.b.Face();
  t.b.Loop(other)->AddEdge(t.edge, -1);
  KelM2TuvVEdgeBench::LinkAlong(t.edge, other);
  t.edge->Unlink_VEDs_in_MFA(t.face);
  for (KelM2TuvVEdge* v : {t.a, t.vb, t.c}) {
    EXPECT_EQ(v->GetNbFaces(), 2);
    EXPECT_EQ(v->GetChainPrev(t.face), nullptr);
    EXPECT_EQ(v->GetChainNext(t.face), nullptr);
  }
  EXPECT_EQ(t.vb->GetChainPrev(other), t.a);
  EXPECT_EQ(t.vb->GetChainNext(other), t.c);
  EXPECT_TRUE(t.vb->IsChainNeighbour(t.a));
  EXPECT_TRUE(t.a->IsChainNeighbour(nullptr));
}

// Border v-edges take part in no chain.
TEST(KelM2TuvVEdgeChain, ABorderVEdgeHasNoSlots) {
  Chain t(1);
  auto* border = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, nullptr);
  border->AllocateAChain(t.face);
  border->SetChainNext(t.a, t.face);
  border->Unlink_MFA(t.face);
  EXPECT_EQ(border->GetChainNext(t.face), nullptr);
  EXPECT_EQ(border->GetChainNextAt(0), nullptr);
  EXPECT_TRUE(border->IsChainNeighbour(nullptr));
  EXPECT_FALSE(border->IsChainNeighbour(t.a));
  EXPECT_EQ(t.a->GetChainNextAt(0), t.vb);
  KelError* error = GevTkCompatCtx([&] { t.a->GetChainNextAt(1); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();
  border->Release();
}

TEST(KelM2TuvVEdgeChain, ChainTextsNameThePositionAndTheLoopNeighbours) {
  KelM2TuvTraceCapture capture;
  Chain t(-1);
  KelUnicodeString text;
  t.vb->AddStrChainInMFace(text, t.face, "<", ">");
  const std::string line = text.ConvertToChar();
  EXPECT_EQ(line.rfind("</2/ MFA", 0), 0u) << line;
  char expected[64];
  std::snprintf(expected, sizeof expected, "[p-t-n] = [%d-%d-%d] >", t.c->GetM2TuvObjectId(),
                t.vb->GetM2TuvObjectId(), t.a->GetM2TuvObjectId());
  EXPECT_TRUE(Has(line, expected)) << line;
  capture.Clear();
  KelM2TuvVEdge::OutVEdgeChains(t.face, *t.edge->GetLVE(), "first\n", "last\n");
  EXPECT_TRUE(Has(capture.out, "first\nve1 VED")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "\nve3 VED")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "last\n")) << capture.out;
}

}  // namespace

namespace {

// Merging the ends first needs a host edge between two vertices and a cell merger; without
// them the suppression relinks the chain as usual.
TEST(KelM2TuvVEdgeChain, SuppressionWithTheVertexMergeAskedButNoHostEdge) {
  KelM2TuvVars::KelM2TuvVEMAJVertex = 1;
  Chain t(1);
  t.b.engine->GetOrMakeCellMerger();
  t.vb->VEDSuppress();
  EXPECT_EQ(t.a->GetChainNext(t.face), t.c);
  EXPECT_EQ(t.c->GetChainPrev(t.face), t.a);
  EXPECT_TRUE(t.vb->IsUVDestroyed());
}

}  // namespace

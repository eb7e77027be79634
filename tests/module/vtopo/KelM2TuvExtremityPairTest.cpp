#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvExtremityData.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvVEdge.h"

namespace {

// Two loops, four M edges and a v-edge on each, all of one engine.
struct PairFixture {
  KelM2TuvEngine engine;
  KelM2TuvFace face{&engine, nullptr, 100};
  KelM2TuvLoop loopA{&engine, &face, nullptr, 200};
  KelM2TuvLoop loopB{&engine, &face, nullptr, 201};
  KelM2TuvEdge e1{&engine, nullptr, 1}, e2{&engine, nullptr, 2}, e3{&engine, nullptr, 3}, e4{&engine, nullptr, 4};
  KelM2TuvVEdge* v1 = new KelM2TuvVEdge(nullptr, nullptr, 1, &e1);
  KelM2TuvVEdge* v2 = new KelM2TuvVEdge(nullptr, nullptr, 1, &e2);
  KelM2TuvVEdge* v3 = new KelM2TuvVEdge(nullptr, nullptr, 1, &e3);
  KelM2TuvVEdge* v4 = new KelM2TuvVEdge(nullptr, nullptr, 1, &e4);
  ~PairFixture() {
    v1->Release();
    v2->Release();
    v3->Release();
    v4->Release();
  }
  static KelM2TuvPatchParam At(double u, double v) {
    return KelM2TuvPatchParam(nullptr, KelSurParam(u, v), KelM2TuvPatchPosition(0));
  }
};

// A pair that lost the record of one extremity, as one whose record could not be made.
struct PairWithoutRecord : KelM2TuvExtremityPair {
  PairWithoutRecord(KelM2TuvObject* owner, int k) : KelM2TuvExtremityPair(owner) { DropExtremity(k); }
};

void ExpectVEdges(const KelM2TuvExtremityPair& pair, KelM2TuvVEdge* first, KelM2TuvVEdge* second) {
  KelM2TuvVEdge *a = nullptr, *b = nullptr;
  pair.GetVEdges(a, b);
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
}

void ExpectEdges(const KelM2TuvExtremityPair& pair, KelM2TuvEdge* first, KelM2TuvEdge* second) {
  KelM2TuvEdge *a = nullptr, *b = nullptr;
  pair.GetEdges(a, b);
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
}

TEST(KelM2TuvExtremityPair, ANewPairHasEmptyRecordsWithoutPosition) {
  PairFixture f;
  KelM2TuvExtremityPair pair(&f.loopA);
  EXPECT_EQ(pair.GetOwner(), &f.loopA);
  ExpectVEdges(pair, nullptr, nullptr);
  ExpectEdges(pair, nullptr, nullptr);
  KelM2TuvLoop *la = &f.loopA, *lb = &f.loopB;
  pair.GetLoops(la, lb);
  EXPECT_EQ(la, nullptr);
  EXPECT_EQ(lb, nullptr);
  KelM2TuvPatchParam p = PairFixture::At(1, 1), q = PairFixture::At(1, 1);
  pair.GetPatchParams(p, q);
  EXPECT_FALSE(p.IsComputed());
  EXPECT_FALSE(q.IsComputed());
  EXPECT_EQ(pair.GetExtremity(0), nullptr);
  EXPECT_EQ(pair.GetExtremity(3), nullptr);
}

// The edge of a record is read through its v-edge while it is null, and the copy keeps the
// resolved edges even once the v-edges are gone from it.
TEST(KelM2TuvExtremityPair, EdgesComeFromTheVEdgesWhenNullAndTheCopyNamesThem) {
  PairFixture f;
  KelM2TuvExtremityPair pair(&f.loopA);
  pair.SetVEdges(f.v1, f.v2);
  ExpectEdges(pair, &f.e1, &f.e2);
  EXPECT_EQ(pair.GetExtremity(1)->edge, nullptr);
  KelM2TuvExtremityPair copy(pair);
  EXPECT_EQ(copy.GetOwner(), &f.loopA);
  EXPECT_EQ(copy.GetExtremity(1)->edge, &f.e1);
  EXPECT_EQ(copy.GetExtremity(2)->edge, &f.e2);
  copy.SetVEdges(nullptr, nullptr);
  ExpectEdges(copy, &f.e1, &f.e2);
  // A set edge wins over the v-edge's.
  pair.SetEdges(&f.e3, nullptr);
  ExpectEdges(pair, &f.e3, &f.e2);
}

TEST(KelM2TuvExtremityPair, SwapExchangesTheExtremitiesAndTwiceGivesThePairBack) {
  PairFixture f;
  KelM2TuvExtremityPair pair(&f.loopA);
  pair.SetVEdges(f.v1, f.v2);
  pair.SetLoops(&f.loopA, &f.loopB);
  pair.SetPatchParams(PairFixture::At(0, 0.5), PairFixture::At(1, 0.5));
  pair.Swap();
  ExpectVEdges(pair, f.v2, f.v1);
  KelM2TuvPatchParam p, q;
  pair.GetPatchParams(p, q);
  EXPECT_DOUBLE_EQ(p.GetSurParam().GetParamU(), 1.0);
  EXPECT_DOUBLE_EQ(q.GetSurParam().GetParamU(), 0.0);
  pair.Swap();
  ExpectVEdges(pair, f.v1, f.v2);
  KelM2TuvLoop *la = nullptr, *lb = nullptr;
  pair.GetLoops(la, lb);
  EXPECT_EQ(la, &f.loopA);
  EXPECT_EQ(lb, &f.loopB);
}

// k = 1 and 2 exchange that extremity with the other pair's, with the edges resolved; any
// other k leaves both pairs as they were.
TEST(KelM2TuvExtremityPair, SwapExtremityWithExchangesOnlyExtremityK) {
  struct Case {
    int k;
    int a1, a2, b1, b2;  // which v-edge (1..4) each extremity holds afterwards
  };
  const Case cases[] = {{1, 3, 2, 1, 4}, {2, 1, 4, 3, 2}, {3, 1, 2, 3, 4}, {0, 1, 2, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    PairFixture f;
    KelM2TuvVEdge* v[] = {nullptr, f.v1, f.v2, f.v3, f.v4};
    KelM2TuvEdge* e[] = {nullptr, &f.e1, &f.e2, &f.e3, &f.e4};
    KelM2TuvExtremityPair a(&f.loopA), b(&f.loopB);
    a.SetVEdges(f.v1, f.v2);
    b.SetVEdges(f.v3, f.v4);
    a.SwapExtremityWith(c.k, b);
    EXPECT_EQ(a.GetOwner(), &f.loopA);
    ExpectVEdges(a, v[c.a1], v[c.a2]);
    ExpectVEdges(b, v[c.b1], v[c.b2]);
    ExpectEdges(a, e[c.a1], e[c.a2]);
    ExpectEdges(b, e[c.b1], e[c.b2]);
  }
}

// A missing record: the setters set the other alone, the getters give null for it and the
// patch parameter output is left as it was.
TEST(KelM2TuvExtremityPair, AMissingRecordIsLeftAloneByEverySetterAndGetter) {
  PairFixture f;
  PairWithoutRecord pair(&f.loopA, 2);
  pair.SetVEdges(f.v1, f.v2);
  pair.SetEdges(&f.e3, &f.e4);
  pair.SetLoops(&f.loopA, &f.loopB);
  pair.SetPatchParams(PairFixture::At(0.25, 0.5), PairFixture::At(0.75, 0.5));
  ExpectVEdges(pair, f.v1, nullptr);
  ExpectEdges(pair, &f.e3, nullptr);
  KelM2TuvLoop *la = nullptr, *lb = &f.loopA;
  pair.GetLoops(la, lb);
  EXPECT_EQ(la, &f.loopA);
  EXPECT_EQ(lb, nullptr);
  KelM2TuvPatchParam p, q = PairFixture::At(9, 9);
  pair.GetPatchParams(p, q);
  EXPECT_DOUBLE_EQ(p.GetSurParam().GetParamU(), 0.25);
  EXPECT_DOUBLE_EQ(q.GetSurParam().GetParamU(), 9.0);
  // Exchanging with a pair that has the record leaves both sides of it whole.
  KelM2TuvExtremityPair other(&f.loopB);
  other.SetVEdges(f.v3, f.v4);
  pair.SwapExtremityWith(2, other);
  ExpectVEdges(other, f.v3, f.v4);
  KelM2TuvExtremityPair copy(pair);
  ExpectVEdges(copy, f.v1, nullptr);
  pair.Swap();
  ExpectVEdges(pair, nullptr, f.v1);
}

TEST(KelM2TuvExtremityPair, TraceWritesOneLinePerExtremityWhenTracesAreOn) {
  PairFixture f;
  KelM2TuvExtremityPair pair(&f.loopA);
  pair.SetVEdges(f.v1, nullptr);
  pair.SetEdges(nullptr, &f.e2);
  pair.SetPatchParams(PairFixture::At(0.25, 0.5), PairFixture::At(0.75, 0.5));
  {
    KelM2TuvTraceCapture capture;
    pair.Trace();
    EXPECT_NE(capture.out.find(" Extremity1 : "), std::string::npos) << capture.out;
    EXPECT_NE(capture.out.find("(0.250000,0.500000)\n"), std::string::npos) << capture.out;
    const size_t second = capture.out.find(" Extremity2 : ");
    ASSERT_NE(second, std::string::npos) << capture.out;
    // Without v-edge the second line has no parameter.
    EXPECT_EQ(capture.out.find("(0.750000", second), std::string::npos) << capture.out;
    capture.Clear();
    KelM2TuvVars::KelM2TuvTracesActive = 0;
    pair.Trace();
    EXPECT_TRUE(capture.out.empty()) << capture.out;
  }
}

}  // namespace

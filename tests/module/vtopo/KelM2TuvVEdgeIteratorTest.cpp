#include <gtest/gtest.h>

#include <vector>

#include "KelM2TuvContourBench.h"
#include "KelM2TuvVars.h"

namespace {

std::vector<KelM2TuvVEdge*> Visit(KelM2TuvVContour* contour) {
  std::vector<KelM2TuvVEdge*> visited;
  KelM2TuvVEdgeIterator iter(contour);
  while (KelM2TuvVEdge* vedge = iter.Next()) visited.push_back(vedge);
  return visited;
}

const std::vector<KelSurParam> kSix = {{0, 0}, {0.2, 0}, {0.4, 0}, {0.6, 0}, {0.8, 0}, {1, 0}, {1, 1}};

// V1 V2 V3, couple A, V4 V5 V6, couple B: the border closes the contour twice.
struct TwoCouples : KelM2TuvContourBench {
  KelM2TuvBorder* border;
  KelM2TuvVEdge* a = BorderVEdge({0.2, 0.5}, {0.4, 0.5});
  KelM2TuvVEdge* bb = BorderVEdge({0.6, 0.5}, {0.8, 0.5});
  TwoCouples() : KelM2TuvContourBench(kSix), border(Border(2)) {
    Fill();
    ChainVertices();
    Set(0, V(3), a, V(4));
    Set(1, V(6), bb, V(1));
  }
  void Set(int slot, KelM2TuvVEdge* w1, KelM2TuvVEdge* own, KelM2TuvVEdge* w2) {
    KelM2TuvCouple* couple = border->GetCouple(slot);
    couple->SetW1(w1);
    couple->SetW2(w2);
    couple->SetEdge(own);
  }
};

TEST(KelM2TuvVEdgeIterator, EachCoupleComesBeforeTheContourRunFromItsW2ToTheNextCouplesW1) {
  for (int split : {1, 0}) {
    SCOPED_TRACE(split);
    KelM2TuvVars::KelM2TuvNONMANLoopSplit = split;
    TwoCouples t;
    const std::vector<KelM2TuvVEdge*> expected = {t.a, t.V(4), t.V(5), t.V(6), t.bb, t.V(1), t.V(2), t.V(3)};
    EXPECT_EQ(Visit(t.contour), expected);
  }
}

// Under the non-manifold split, a v-edge that does not go on from the last one appended
// belongs to another branch and is passed over: V5 leaves V4's end, V6 starts there.
TEST(KelM2TuvVEdgeIterator, ABranchThatDoesNotGoOnIsPassedOver) {
  TwoCouples t;
  t.V(5)->AssignV0(t.b.bench.cube.vertices[7]);
  t.V(5)->AssignV1(t.b.bench.cube.vertices[6]);
  t.V(6)->AssignV0(t.b.bench.cube.vertices[4]);
  const std::vector<KelM2TuvVEdge*> expected = {t.a, t.V(4), t.V(6), t.bb, t.V(1), t.V(2), t.V(3)};
  EXPECT_EQ(Visit(t.contour), expected);
}

TEST(KelM2TuvVEdgeIterator, WithoutBorderOrWithDegenerateCouplesOnlyTheListInOrder) {
  TwoCouples t;
  const std::vector<KelM2TuvVEdge*> list = {t.V(1), t.V(2), t.V(3), t.V(4), t.V(5), t.V(6)};
  for (int slot = 0; slot < 2; ++slot) t.border->GetCouple(slot)->SetDegenerate(true);
  EXPECT_EQ(Visit(t.contour), list);

  KelM2TuvContourBench plain(kSix);
  plain.Fill();
  const std::vector<KelM2TuvVEdge*> own = {plain.V(1), plain.V(2), plain.V(3), plain.V(4), plain.V(5), plain.V(6)};
  EXPECT_EQ(Visit(plain.contour), own);
  EXPECT_TRUE(Visit(nullptr).empty());
}

// The last couple's stop is the first couple's w1, or when that is missing the w1 of the
// degenerate couple before it.
TEST(KelM2TuvVEdgeIterator, TheLastCoupleStopsAtTheW1BeforeTheFirstOne) {
  TwoCouples t;
  KelM2TuvCouple* lead = new KelM2TuvCouple(t.b.engine, 3, t.V(2), t.border->GetCouple(0)->GetPP0(), nullptr,
                                            t.border->GetCouple(0)->GetPP0());
  lead->SetDegenerate(true);
  t.border->InsertCoupleAfter(-1, lead);
  ASSERT_EQ(t.border->GetCouple(0), lead);
  t.border->GetCouple(1)->SetW1(nullptr);
  const std::vector<KelM2TuvVEdge*> expected = {t.a, t.V(4), t.V(5), t.V(6), t.bb, t.V(1), t.V(2)};
  EXPECT_EQ(Visit(t.contour), expected);
}

}  // namespace

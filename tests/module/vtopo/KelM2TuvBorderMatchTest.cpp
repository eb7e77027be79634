#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The four couples D, R, U, L of the unit patch of a one-patch face, and v-edges of two M edge
// pieces chained in pairs: y1 continues x1, y2 continues x2; z continues nothing.
struct MatchBench {
  KelM2TuvGridFaceBench g{1, 1};
  KelM2TuvBorder border{g.engine, nullptr};
  KelM2TuvVEdge* x1 = g.VEdge(0, 0, {0.2, 0.2}, {0.4, 0.2});
  KelM2TuvVEdge* y1 = g.VEdge(0, 0, {0.4, 0.2}, {0.6, 0.2});
  KelM2TuvVEdge* x2 = g.VEdge(0, 0, {0.2, 0.8}, {0.4, 0.8});
  KelM2TuvVEdge* y2 = g.VEdge(0, 0, {0.4, 0.8}, {0.6, 0.8});
  KelM2TuvVEdge* z = g.VEdge(0, 0, {0.5, 0.5}, {0.6, 0.5});
  MatchBench() {
    border.BuildCouplesOnPatch(g.Patch(0, 0));
    g.Chain(x1, y1);
    g.Chain(x2, y2);
  }
  KelM2TuvCouple* D() const { return border.GetCouple(0); }
};

TEST(KelM2TuvBorderMatch, TheCoupleBetweenTwoVEdgesAndHowItMatched) {
  struct Case {
    const char* name;
    int w1, w2;        // 0 none, 1 y1, 2 y2, 3 z
    int a, b;          // 0 none, 1 x1, 2 x2
    unsigned char loose;
    bool w2Flag;
    bool found, oneSided;
  } cases[] = {
      {"both ends continue", 1, 2, 1, 2, 0, false, true, false},
      {"no neighbours on either side", 0, 0, 0, 0, 0, false, true, false},
      {"one end continues, the other is free", 1, 0, 1, 2, 0, false, true, true},
      {"one end continues, the other is foreign", 1, 3, 1, 2, 0, false, false, false},
      {"the same, loose", 1, 3, 1, 2, 1, false, true, false},
      {"the same, next to a degenerate couple", 1, 3, 1, 2, 0, true, true, false},
      {"nothing continues", 3, 3, 1, 2, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchBench m;
    KelM2TuvVEdge* w[] = {nullptr, m.y1, m.y2, m.z};
    KelM2TuvVEdge* x[] = {nullptr, m.x1, m.x2};
    m.D()->SetW1(w[c.w1]);
    m.D()->SetW2(w[c.w2]);
    m.D()->SetW1Flag(false);
    m.D()->SetW2Flag(c.w2Flag);
    bool oneSided = !c.oneSided;
    KelM2TuvCouple* found = m.border.FindCoupleOnSideByVEdges(x[c.a], x[c.b], 0, oneSided, c.loose);
    EXPECT_EQ(found, c.found ? m.D() : nullptr);
    EXPECT_EQ(oneSided, c.oneSided);
    // Only couples of the side asked answer.
    EXPECT_EQ(m.border.FindCoupleOnSideByVEdges(x[c.a], x[c.b], 4, oneSided, c.loose), nullptr);
  }
}

// L, before D, ends nowhere but starts at y1: merging it into D makes D start at y1.
struct LooseBench : MatchBench {
  LooseBench() {
    D()->SetW2(y2);
    border.GetCouple(3)->SetW1(y1);
  }
};

TEST(KelM2TuvBorderMatch, TheLooseSearchMergesTheCoupleBeforeAndFindsTheCouple) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 3;
  LooseBench m;
  KelM2TuvCouple* d = m.D();
  EXPECT_EQ(m.border.FindCoupleOnSideLoose(m.x1, m.x2, 0), d);
  EXPECT_EQ(m.border.GetCount(), 3);
  EXPECT_EQ(d->GetW1(), m.y1);
  EXPECT_EQ(m.border.GetCouple(0), d);
}

TEST(KelM2TuvBorderMatch, UnderTheDefaultTheLooseMergeIsNotAccepted) {
  LooseBench m;
  EXPECT_EQ(ThrownKey([&] { m.border.FindCoupleOnSideLoose(m.x1, m.x2, 0); }), "MiscErrorERR_300");
  EXPECT_EQ(m.border.GetCount(), 4);
}

// L also ends at a v-edge: TryToRemove refuses the merge once, and the search ends without it.
TEST(KelM2TuvBorderMatch, ARefusedLooseMergeEndsTheSearch) {
  KelM2TuvTraceCapture capture;
  LooseBench m;
  m.border.GetCouple(3)->SetW2(m.z);
  EXPECT_EQ(m.border.FindCoupleOnSideLoose(m.x1, m.x2, 0), nullptr);
  EXPECT_EQ(m.border.GetCount(), 4);
  EXPECT_EQ(Count(capture.err, "::TryToRemove failed : error"), 1u) << capture.err;
}

// The couple after D starts nowhere but ends at y2: it is merged into D, which ends at y2.
TEST(KelM2TuvBorderMatch, TheLooseSearchMergesTheCoupleAfter) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 3;
  MatchBench m;
  KelM2TuvCouple* d = m.D();
  d->SetW1(m.y1);
  m.border.GetCouple(1)->SetW2(m.y2);
  EXPECT_EQ(m.border.FindCoupleOnSideLoose(m.x1, m.x2, 0), d);
  EXPECT_EQ(m.border.GetCount(), 3);
  EXPECT_EQ(d->GetW2(), m.y2);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"

namespace {

// Two virtual faces of one M face on the flat patches [0,1]x[0,1] and [1,2]x[0,1]: the right
// side R of the first meets the left side L of the second along u = 1.
struct SharedSide {
  KelM2TuvGridFaceBench g{2, 1};
  KelM2TuvBorder* left;
  KelM2TuvBorder* right;
  SharedSide() {
    g.MakeVFaces();
    left = g.Border(0, 0);
    right = g.Border(1, 0);
  }
  KelM2TuvCouple* R(int k = 0) const { return left->GetCouple(KelM2TuvGridFaceBench::SlotOnSide(left, 1) + k); }
  KelM2TuvCouple* L(int k = 0) const { return right->GetCouple(KelM2TuvGridFaceBench::SlotOnSide(right, 3) + k); }
  int Slot(const KelM2TuvBorder* border, const KelM2TuvCouple* couple) const {
    for (int i = 0; i < border->GetCount(); ++i)
      if (border->GetCouple(i) == couple) return i;
    return -1;
  }
  KelM2TuvVEdge* MakeFromLeft(KelM2TuvCouple* c) const {
    return left->MakeVEdge(g.Contour(0, 0), Slot(left, c), 1, g.VFace(1, 0));
  }
  KelM2TuvVEdge* MakeFromRight(KelM2TuvCouple* c) const {
    return right->MakeVEdge(g.Contour(1, 0), Slot(right, c), 3, g.VFace(0, 0));
  }
  // The couple's ends moved to (1, v0) and (1, v1) on its own patch.
  void Move(KelM2TuvCouple* c, int i, double v0, double v1) const {
    c->SetPPs(g.At(i, 0, 1, v0), g.At(i, 0, 1, v1), c->GetSide());
  }
};

double V(const KelM2TuvPatchParam& p) { return p.GetSurParamRaw().GetParamV(); }

// Two couples without neighbours covering the shared side find each other among all couples
// of the opposite side, and share one v-edge along it, one reference for each.
TEST(KelM2TuvBorderVEdgeMake, TheCouplesOfAWholeSharedSideShareOneVEdge) {
  SharedSide t;
  KelM2TuvVEdge* v = t.MakeFromLeft(t.R());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(t.R()->GetEdge(), v);
  EXPECT_EQ(t.L()->GetEdge(), v);
  EXPECT_EQ(v->GetMEdge(), nullptr);
  // Along u = 1 from (1, 0) to (1, 1), the way R runs.
  ASSERT_NE(v->GetStartMPt(), nullptr);
  EXPECT_NEAR(v->GetStartMPt()->DistanceTo({1, 0, 0}), 0, 1e-9);
  EXPECT_NEAR(v->GetEndMPt()->DistanceTo({1, 1, 0}), 0, 1e-9);
  // Linked to the M face on both patches, with the p-lines as the records' p-curves.
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  EXPECT_EQ(v->GetUVPatches(t.g.face.get(), patches), 2);
  EXPECT_EQ(patches[0], t.g.Patch(0, 0));
  EXPECT_EQ(patches[1], t.g.Patch(1, 0));
  EXPECT_NE(t.R()->GetSideRecord().GetPCurve(), nullptr);
  EXPECT_NE(t.L()->GetSideRecord().GetPCurve(), nullptr);
  // Either couple asked again gives the same v-edge.
  EXPECT_EQ(t.MakeFromLeft(t.R()), v);
  EXPECT_EQ(t.MakeFromRight(t.L()), v);
}

// Each side cut at v1 and v2 (v1 < v2 on the left, v2 > v1 on the right), and the middle couple
// of each side given there: the right's middle couple runs from (1, 0.9) to (1, 0.1), so that
// its box fits none of the left's couples and only the neighbours can match it.
struct CutSides : SharedSide {
  KelM2TuvCouple* middleLeft;
  KelM2TuvCouple* middleRight;
  CutSides(double v1, double v2) {
    left->SplitCoupleAt(g.At(0, 0, 1, v1));
    left->SplitCoupleAt(g.At(0, 0, 1, v2));
    right->SplitCoupleAt(g.At(1, 0, 1, 0.9));
    right->SplitCoupleAt(g.At(1, 0, 1, 0.1));
    middleLeft = R(1);
    middleRight = L(1);
  }
};

// A piece of one M edge on each patch arrives at the left's middle couple and leaves the
// right's (b0 then b1); another arrives at the right's and leaves the left's (t1 then t0).
TEST(KelM2TuvBorderVEdgeMake, PartnersFindEachOtherThroughTheirNeighbours) {
  CutSides t(0.25, 0.75);
  KelM2TuvVEdge* b0 = t.g.VEdge(0, 0, {0.5, 0.25}, {1, 0.25});
  KelM2TuvVEdge* b1 = t.g.VEdge(1, 0, {1, 0.25}, {1.5, 0.25});
  KelM2TuvVEdge* t1 = t.g.VEdge(1, 0, {1.5, 0.75}, {1, 0.75});
  KelM2TuvVEdge* t0 = t.g.VEdge(0, 0, {1, 0.75}, {0.5, 0.75});
  t.g.Chain(b0, b1);
  t.g.Chain(t1, t0);
  t.middleLeft->SetW1(b0);
  t.middleLeft->SetW2(t0);
  t.middleRight->SetW1(t1);
  t.middleRight->SetW2(b1);
  EXPECT_EQ(t.left->GetCoupleOnAdjFace(t.g.Contour(0, 0), t.Slot(t.left, t.middleLeft), 1, t.g.VFace(1, 0)),
            t.middleRight);
  KelM2TuvVEdge* v = t.MakeFromLeft(t.middleLeft);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(t.middleRight->GetEdge(), v);
  EXPECT_EQ(t.MakeFromRight(t.middleRight), v);
}

// The left's middle couple has one neighbour, b0, continued by the w2 of the right's lowest
// couple, whose w1 (z, like the other couples' there) continues nothing: a one-sided answer,
// which stands only when the split switch is off; otherwise the boxes choose among all couples
// of the side.
struct OneSided : SharedSide {
  OneSided() {
    left->SplitCoupleAt(g.At(0, 0, 1, 0.25));
    left->SplitCoupleAt(g.At(0, 0, 1, 0.75));
    right->SplitCoupleAt(g.At(1, 0, 1, 0.75));
    right->SplitCoupleAt(g.At(1, 0, 1, 0.25));
    KelM2TuvVEdge* b0 = g.VEdge(0, 0, {0.5, 0.25}, {1, 0.25});
    KelM2TuvVEdge* b1 = g.VEdge(1, 0, {1, 0.25}, {1.5, 0.25});
    g.Chain(b0, b1);
    KelM2TuvVEdge* z = g.VEdge(1, 0, {1.5, 0.5}, {1.6, 0.5});
    R(1)->SetW1(b0);
    L(2)->SetW2(b1);
    for (int k = 0; k < 3; ++k) L(k)->SetW1(z);
  }
  KelM2TuvCouple* Found() const { return left->GetCoupleOnAdjFace(g.Contour(0, 0), Slot(left, R(1)), 1, g.VFace(1, 0)); }
};

TEST(KelM2TuvBorderVEdgeMake, AOneSidedAnswerForACoupleWithOneNeighbourYieldsToTheBoxes) {
  OneSided t;
  EXPECT_EQ(t.Found(), t.L(1));
}

TEST(KelM2TuvBorderVEdgeMake, WithoutTheSplitSwitchTheOneSidedAnswerStands) {
  KelM2TuvVars::KelM2TuvNONMANLoopSplit = 0;
  OneSided t;
  EXPECT_EQ(t.Found(), t.L(2));
}

// The left contour is one v-edge V leaving the shared side at (1, 0.6) and coming back at
// (1, 0.4), closed by its couple there: the partner is the right's couple whose neighbours
// are V's chain neighbours, pieces of the right contour.
TEST(KelM2TuvBorderVEdgeMake, ACoupleClosingOneVEdgeFindsThePartnerOfItsChainNeighbours) {
  CutSides t(0.4, 0.6);
  KelM2TuvVEdge* before = t.g.VEdge(1, 0, {1.5, 0.6}, {1, 0.6});
  KelM2TuvVEdge* v = t.g.VEdge(0, 0, {1, 0.6}, {1, 0.4});
  KelM2TuvVEdge* after = t.g.VEdge(1, 0, {1, 0.4}, {1.5, 0.4});
  t.g.Chain(before, v);
  t.g.Chain(v, after);
  t.g.Contour(1, 0)->InsertVEdge(before, 0);
  t.g.Contour(1, 0)->InsertVEdge(after, 0);
  t.middleLeft->SetW1(v);
  t.middleLeft->SetW2(v);
  t.middleRight->SetW1(before);
  t.middleRight->SetW2(after);
  EXPECT_EQ(t.left->GetCoupleOnAdjFace(t.g.Contour(0, 0), t.Slot(t.left, t.middleLeft), 1, t.g.VFace(1, 0)),
            t.middleRight);
}

// Each side cut in two at v = 0.5: two candidates, chosen by their boxes.
TEST(KelM2TuvBorderVEdgeMake, AmongSeveralCandidatesTheBoxesChoose) {
  SharedSide t;
  ASSERT_TRUE(t.left->SplitCoupleAt(t.g.At(0, 0, 1, 0.5)));
  ASSERT_TRUE(t.right->SplitCoupleAt(t.g.At(1, 0, 1, 0.5)));
  KelM2TuvCouple* lower = t.R(0);
  KelM2TuvCouple* upper = t.R(1);
  ASSERT_DOUBLE_EQ(V(lower->GetPP1()), 0.5);
  KelM2TuvVEdge* low = t.MakeFromLeft(lower);
  KelM2TuvVEdge* high = t.MakeFromLeft(upper);
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  EXPECT_NE(low, high);
  // L runs down the side: its second piece is the lower one.
  EXPECT_EQ(t.L(1)->GetEdge(), low);
  EXPECT_EQ(t.L(0)->GetEdge(), high);
}

// A degenerate couple facing a real one takes the real one's extent along the side before its
// p-line is made; two degenerate partners make nothing and raise nothing.
TEST(KelM2TuvBorderVEdgeMake, DegenerateCouplesAreStretchedOrGiveNothing) {
  KelM2TuvTraceCapture capture;
  {
    SharedSide t;
    t.Move(t.R(), 0, 0.4, 0.4);
    ASSERT_TRUE(t.R()->IsDegenerate());
    KelM2TuvVEdge* v = t.MakeFromLeft(t.R());
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(t.R()->IsDegenerate());
    EXPECT_DOUBLE_EQ(V(t.R()->GetPP0()), 0.4);
    EXPECT_DOUBLE_EQ(V(t.R()->GetPP1()), 1);
    EXPECT_EQ(t.L()->GetEdge(), v);
    EXPECT_NE(capture.err.find("::MakeVEdge : error : found_degenerated_couple"), std::string::npos) << capture.err;
    // 0.6 against 1: the partners' p-lines differ too much in length, which is only said.
    EXPECT_NE(capture.err.find("::MakeVEdge : error : merging_border : PLine1"), std::string::npos) << capture.err;
  }
  {
    SharedSide t;
    t.Move(t.R(), 0, 0.4, 0.4);
    t.Move(t.L(), 1, 0.6, 0.6);
    KelM2TuvVEdge* v = reinterpret_cast<KelM2TuvVEdge*>(1);
    EXPECT_EQ(ThrownKey([&] { v = t.MakeFromLeft(t.R()); }), "");
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(t.R()->GetEdge(), nullptr);
    EXPECT_EQ(t.L()->GetEdge(), nullptr);
  }
}

// The degenerate couple's end nearer its partner's facing end stays; the other takes, along the
// side, the coordinate of the partner's end across from the first.
TEST(KelM2TuvBorderVEdgeMake, ADegenerateCoupleTakesItsPartnersExtentAlongItsSide) {
  const struct {
    const char* name;
    int rows, columns;
    int side;  // of the degenerate couple, on patch (0, 0)
    KelSurParam point, m0, m1;
    KelSurParam first, second;
  } cases[] = {
      {"along V", 2, 1, 1, {1, 0.4}, {1, 1}, {1, 0}, {1, 0.4}, {1, 1}},
      {"along U", 1, 2, 2, {0.7, 1}, {0, 1}, {1, 1}, {0.7, 1}, {0, 1}},
      {"along V, nearer the first end", 2, 1, 1, {1, 0.8}, {1, 1}, {1, 0}, {1, 0.8}, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvGridFaceBench g(c.rows, c.columns);
    const int pi = c.rows - 1, pj = c.columns - 1;
    const int opposite = (c.side + 2) % 4;
    KelM2TuvCouple degenerate(g.engine, c.side, nullptr, g.At(0, 0, c.point.GetParamU(), c.point.GetParamV()), nullptr,
                              g.At(0, 0, c.point.GetParamU(), c.point.GetParamV()));
    KelM2TuvCouple partner(g.engine, opposite, nullptr, g.At(pi, pj, c.m0.GetParamU(), c.m0.GetParamV()), nullptr,
                           g.At(pi, pj, c.m1.GetParamU(), c.m1.GetParamV()));
    ASSERT_TRUE(degenerate.IsDegenerate());
    KelM2TuvBorder::AdjustDegenerateCouple(&degenerate, &partner);
    EXPECT_DOUBLE_EQ(degenerate.GetPP0().GetSurParamRaw().GetParamU(), c.first.GetParamU());
    EXPECT_DOUBLE_EQ(degenerate.GetPP0().GetSurParamRaw().GetParamV(), c.first.GetParamV());
    EXPECT_DOUBLE_EQ(degenerate.GetPP1().GetSurParamRaw().GetParamU(), c.second.GetParamU());
    EXPECT_DOUBLE_EQ(degenerate.GetPP1().GetSurParamRaw().GetParamV(), c.second.GetParamV());
    EXPECT_FALSE(degenerate.IsDegenerate());
    EXPECT_EQ(degenerate.GetSide(), c.side);
  }
}

// Degenerate couples at the shared side: the one degenerate couple opposite is the partner;
// two of them are more than the search can choose between.
TEST(KelM2TuvBorderVEdgeMake, TheCornerSearchPairsDegenerateCouples) {
  KelM2TuvTraceCapture capture;
  {
    SharedSide t;
    t.Move(t.R(), 0, 0.4, 0.4);
    t.Move(t.L(), 1, 0.6, 0.6);
    bool stop = true;
    EXPECT_EQ(t.left->GetCoupleOnAdjFace_CornerDegen(t.g.Contour(0, 0), t.Slot(t.left, t.R()), 1, t.g.VFace(1, 0), stop),
              t.L());
    EXPECT_FALSE(stop);
  }
  {
    SharedSide t;
    ASSERT_TRUE(t.right->SplitCoupleAt(t.g.At(1, 0, 1, 0.5)));
    t.Move(t.L(0), 1, 0.7, 0.7);
    t.Move(t.L(1), 1, 0.3, 0.3);
    t.Move(t.R(), 0, 0.4, 0.4);
    bool stop = true;
    EXPECT_EQ(t.left->GetCoupleOnAdjFace_CornerDegen(t.g.Contour(0, 0), t.Slot(t.left, t.R()), 1, t.g.VFace(1, 0), stop),
              nullptr);
    EXPECT_FALSE(stop);
    EXPECT_NE(capture.err.find(" more than one matching solution NYI"), std::string::npos) << capture.err;
  }
}

// The right face holds one degenerate contour of two v-edges along its side D, without border;
// R, degenerate at a point of the shared side and starting at a v-edge, has no partner.
struct CornerCase : SharedSide {
  KelM2TuvVContour* pinched;
  CornerCase() {
    KelM2TuvVFace* vface = g.VFace(1, 0);
    KelM2TuvObjects* old = vface->GetContours();
    delete g.Contour(old);
    delete old;
    pinched = new KelM2TuvVContour(vface, nullptr);
    pinched->InsertVEdge(g.VEdge(1, 0, {1.2, 0}, {1.8, 0}, 0), 0);
    pinched->InsertVEdge(g.VEdge(1, 0, {1.8, 0}, {1.2, 0}, 0), 0);
    pinched->VCSetDegenerated(M2TuvVCDegenStatus_Degen2VE);
    auto* contours = new KelM2TuvObjects;
    contours->Append(pinched);
    vface->SetContours(contours);
    Move(R(), 0, 0.4, 0.4);
    R()->SetW1(g.VEdge(0, 0, {0.5, 0.4}, {1, 0.4}));
  }
};

TEST(KelM2TuvBorderVEdgeMake, WithTheUpdateSwitchADegenerateCornerGivesNothingQuietly) {
  KelM2TuvVars::KelM2TuvVCUpdate = 2;
  CornerCase t;
  KelM2TuvVEdge* v = reinterpret_cast<KelM2TuvVEdge*>(1);
  EXPECT_EQ(ThrownKey([&] { v = t.MakeFromLeft(t.R()); }), "");
  EXPECT_EQ(v, nullptr);
}

TEST(KelM2TuvBorderVEdgeMake, ACoupleWithoutPartnerFailsTheFace) {
  KelM2TuvTraceCapture capture;
  CornerCase t;
  EXPECT_EQ(ThrownKey([&] { t.MakeFromLeft(t.R()); }), "MiscErrorERR_300");
  EXPECT_NE(capture.err.find(" : CoupleOnAdjFace_not_found"), std::string::npos) << capture.err;
}

// R over [0.2, 0.8] and L over [0.2 + d, 0.8 + d]: their ends match within TolPTIN (0.001),
// the squared distances being compared with the squared resolution.
TEST(KelM2TuvBorderVEdgeMake, ASingleCoupleOppositeMatchesByItsEndsWithinTheResolution) {
  const struct {
    double d;
    bool match;
  } cases[] = {{0.0005, true}, {0.002, false}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    SharedSide t;
    t.Move(t.R(), 0, 0.2, 0.8);
    t.Move(t.L(), 1, 0.8 + c.d, 0.2 + c.d);
    ASSERT_FALSE(t.R()->IsFullOnSide(nullptr));
    KelM2TuvCouple* found = t.left->GetCoupleOnAdjFace_SingleFullOnSide(t.g.Contour(0, 0), t.Slot(t.left, t.R()), 1,
                                                                             t.g.VFace(1, 0));
    EXPECT_EQ(found, c.match ? t.L() : nullptr);
  }
}

}  // namespace

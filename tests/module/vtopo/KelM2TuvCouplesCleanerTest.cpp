#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvBandBench.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvCouplesCleaner.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"

namespace {

// The sides of the couples in slot order, as letters.
std::string Sides(const KelM2TuvBorder* border) {
  std::string s;
  for (int i = 0; i < border->GetCount(); ++i) s += "DRUL?"[std::min(4, std::max(0, border->GetCouple(i)->GetSide()))];
  return s;
}

KelM2TuvCouple* OnSide(const KelM2TuvBorder* border, int side, int k = 0) {
  return border->GetCouple(KelM2TuvGridFaceBench::SlotOnSide(border, side) + k);
}

// Pass 1 over the face: collection, then treatment; answers the couples collected.
KelM2TuvObjects RunPassOne(KelM2TuvFace* face) {
  KelM2TuvCouplesCleaner cleaner(face);
  cleaner.SetPass(1);
  KelM2TuvObjects contours, couples;
  cleaner.CollectCouples(contours, couples);
  EXPECT_EQ(contours.Size(), couples.Size());
  KelM2TuvObjects collected = couples;
  cleaner.ClearInvalidCouples(contours, couples);
  return collected;
}

bool Holds(const KelM2TuvObjects& list, const KelM2TuvObject* object) {
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i] == object) return true;
  return false;
}

TEST(KelM2TuvCouplesCleaner, ACleanerWithoutFaceCollectsNothing) {
  KelM2TuvCouplesCleaner cleaner(nullptr);
  EXPECT_EQ(cleaner.GetPass(), -1);
  EXPECT_EQ(cleaner.GetMode(), 5);
  cleaner.SetIsoDirection(2);
  EXPECT_EQ(cleaner.GetPass(), 2);
  KelM2TuvObjects contours, couples;
  cleaner.CollectCouples(contours, couples);
  EXPECT_EQ(couples.Size(), 0);
  cleaner.ClearInvalidCouples(contours, couples);
}

// On the lower left of 2 x 2 patches, sides D and L have no neighbour: a couple there with one
// neighbour v-edge is merged into the couple at its free end, which has a partner and stays.
TEST(KelM2TuvCouplesCleaner, ACoupleWithoutAdjacentFaceMergesIntoTheCoupleAtItsFreeEnd) {
  const struct {
    const char* name;
    int side;
    bool w1;
    const char* sides;
    int receiver;
  } cases[] = {
      {"only w1: into the next", 0, true, "RUL", 1},
      {"only w2: into the previous", 3, false, "DRU", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvGridFaceBench g(2, 2);
    g.MakeVFaces();
    KelM2TuvBorder* border = g.Border(0, 0);
    KelM2TuvVEdge* w = g.VEdge(0, 0, {0.2, 0.5}, {0.5, 0.5});
    if (c.w1)
      OnSide(border, c.side)->SetW1(w);
    else
      OnSide(border, c.side)->SetW2(w);
    const KelM2TuvObjects collected = RunPassOne(g.face.get());
    EXPECT_EQ(Sides(border), c.sides);
    KelM2TuvCouple* receiver = OnSide(border, c.receiver);
    EXPECT_EQ(c.w1 ? receiver->GetW1() : receiver->GetW2(), w);
    EXPECT_FALSE(Holds(collected, receiver));
    // The couples that have partners keep them.
    EXPECT_EQ(Sides(g.Border(1, 1)), "DRUL");
  }
}

// R of the left patch and L of the right one cut into pieces: equal counts keep every couple,
// matching or not; a side cut alone leaves pieces without partner, which are collected.
TEST(KelM2TuvCouplesCleaner, EqualCountsOnBothSidesKeepEveryCouple) {
  const struct {
    const char* name;
    double cutLeft, cutRight;  // 0: not cut
    bool collected;
  } cases[] = {
      {"two against two, unlike", 0.3, 0.7, false},
      {"two against one", 0.5, 0, true},
      {"one against one", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvGridFaceBench g(2, 1);
    g.MakeVFaces();
    KelM2TuvBorder* left = g.Border(0, 0);
    if (c.cutLeft > 0) {
      ASSERT_TRUE(left->SplitCoupleAt(g.At(0, 0, 1, c.cutLeft)));
    }
    if (c.cutRight > 0) {
      ASSERT_TRUE(g.Border(1, 0)->SplitCoupleAt(g.At(1, 0, 1, c.cutRight)));
    }
    KelM2TuvCouplesCleaner cleaner(g.face.get());
    cleaner.SetPass(1);
    KelM2TuvObjects contours, couples;
    cleaner.CollectCouples(contours, couples);
    EXPECT_EQ(Holds(couples, OnSide(left, 1)), c.collected);
    // The sides without neighbour are collected whatever the counts.
    EXPECT_TRUE(Holds(couples, OnSide(left, 0)));
  }
}

// Three patches in a row; an M edge comes down the right patch (U) and runs along side D from
// there (V) straight into the left patch (W) with no piece on the middle patch, whose D couple
// repeats that gap: it is made degenerate when its ends meet the pieces' facing ends within
// TolPTIN.
TEST(KelM2TuvCouplesCleaner, AFullCoupleOnASkippedPatchBecomesDegenerate) {
  const struct {
    double offset;  // of W's start from the corner (1, 0)
    bool degenerate;
  } cases[] = {{0, true}, {0.0005, true}, {0.1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    KelM2TuvGridFaceBench g(3, 1);
    g.MakeVFaces();
    KelM2TuvVEdge* u = g.VEdge(2, 0, {3, 0.5}, {3, 0}, 1);
    KelM2TuvVEdge* v = g.VEdge(2, 0, {3, 0}, {2, 0}, 0);
    KelM2TuvVEdge* w = g.VEdge(0, 0, {1 - c.offset, 0}, {0, 0}, 0);
    g.Chain(u, v);
    g.Chain(v, w);
    g.Contour(2, 0)->InsertVEdge(v, 0);
    KelM2TuvCouple* skipped = OnSide(g.Border(1, 0), 0);
    ASSERT_TRUE(skipped->IsFullOnSide(nullptr));
    ASSERT_FALSE(skipped->IsDegenerate());
    const KelM2TuvObjects collected = RunPassOne(g.face.get());
    ASSERT_TRUE(Holds(collected, skipped));
    EXPECT_EQ(skipped->IsDegenerate(), c.degenerate);
    EXPECT_EQ(Sides(g.Border(1, 0)), "DRUL");
  }
}

TEST(KelM2TuvCouplesCleaner, ACoupleOverAVEdgeOfItsContourFailsTheFaceAfterPassOne) {
  KelM2TuvTraceCapture capture;
  KelM2TuvBandCouplesBench t;
  ASSERT_TRUE(t.g.face->IsSurfaceClosedOn(KelIsoParamV));
  KelError* error = GevTkCompatCtx([&] { t.g.face->L7ClearInvalidCouples(); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
  const std::string line = "::L7ClearInvalidCouples : catched error identifier = " + std::to_string(error->GetId()) +
                           " : KelThrow";
  error->Flush();
  EXPECT_NE(capture.err.find(line), std::string::npos) << capture.err;
  EXPECT_NE(capture.err.find("KelM2TuvCouplesCleaner::ClearInvalidCouples : CO_and_VE_confused"), std::string::npos);
  // Pass 1 ran first: U of the second patch was merged into its free end.
  EXPECT_EQ(Sides(t.g.Border(1, 0)), "DRL");
  EXPECT_EQ(Sides(t.g.Border(0, 0)), "DRUL");
}

TEST(KelM2TuvCouplesCleaner, UnderFourThePassOfOverlapsCollectsNothing) {
  KelM2TuvVars::KelM2TuvClearInvalidCouples = 4;
  KelM2TuvBandCouplesBench t;
  EXPECT_EQ(ThrownKey([&] { t.g.face->L7ClearInvalidCouples(); }), "");
  EXPECT_EQ(Sides(t.g.Border(1, 0)), "DRL");
  KelM2TuvCouplesCleaner cleaner(t.g.face.get());
  cleaner.SetIsoDirection(2);
  KelM2TuvObjects contours, couples;
  cleaner.CollectCouples(contours, couples);
  EXPECT_EQ(couples.Size(), 0);
}

}  // namespace

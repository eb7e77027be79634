/*
 * Pins down when a contour counts as degenerate, meaning that it collapses to two v-edges, two
 * couples, one of each, or no v-edge at all. A fresh bench is shaped by Strip or Border, then the
 * contour's status is computed and read back. The table-driven tests cover the shapes and the
 * tolerance, and the others cover the v-edge pair behind a status and values that are no valid
 * status. The switches in KelM2TuvVars are static state shared by the rows, so a row has to set
 * its own before the status is computed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "KelM2TuvBorder.h"
#include "KelM2TuvDegenContourBench.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"

namespace {

using Degen = KelM2TuvDegenContourBench;

TEST(KelM2TuvVContourDegen, TheShapesOfADegenerateContour) {
  struct Case {
    const char* name;
    std::function<void(Degen&)> make;
    M2TuvVCDegenStatus_t status;
    // Expected return of ComputeDegenStatus, which is separate from the status: the strip 0.1 wide
    // returns true and still ends as NotDegen.
    bool matched;
  };
  const Case cases[] = {
      {"a hole of two v-edges, KelM2TuvVCDegenHole 2",
       [](Degen& t) {
         // The next row builds the same strip and expects Degen2VE, so this value must not survive
         // into it.
         KelM2TuvVars::KelM2TuvVCDegenHole = 2;
         t.Strip(1e-4, true);
       },
       M2TuvVCDegenStatus_NotDegen, false},
      {"the same without the hole rule: a strip", [](Degen& t) { t.Strip(1e-4, true); },
       M2TuvVCDegenStatus_Degen2VE, true},
      {"a strip too wide for its tolerance", [](Degen& t) { t.Strip(0.1, false); }, M2TuvVCDegenStatus_NotDegen,
       true},
      {"two couples on sides 0 and 2", [](Degen& t) { t.Border({1, 3}); }, M2TuvVCDegenStatus_Degen2CO, true},
      {"two couples on sides 0 and 1", [](Degen& t) { t.Border({2, 3}); }, M2TuvVCDegenStatus_NotDegen, false},
      {"one inside v-edge against one couple, KelM2TuvIncidentDegen 2",
       [](Degen& t) {
         // This row sets no switch and relies on KelM2TuvIncidentDegen already being 2. Removing
         // index 1 until one couple is left keeps the couple at index 0, whatever the starting
         // count.
         KelM2TuvBorder* border = t.Border({});
         while (border->GetCount() > 1) border->RemoveCouple(1);
         t.contour->InsertVEdge(t.Piece(t.outer, {0.2, 0.5}, {0.8, 0.5}), 0);
       },
       M2TuvVCDegenStatus_NotDegen, false},
      {"the same, KelM2TuvIncidentDegen 1",
       [](Degen& t) {
         KelM2TuvVars::KelM2TuvIncidentDegen = 1;
         KelM2TuvBorder* border = t.Border({});
         while (border->GetCount() > 1) border->RemoveCouple(1);
         t.contour->InsertVEdge(t.Piece(t.outer, {0.2, 0.5}, {0.8, 0.5}), 0);
       },
       M2TuvVCDegenStatus_DegenVECO, true},
      {"no v-edge, all couples degenerate", [](Degen& t) { t.Border({0, 1, 2, 3}); }, M2TuvVCDegenStatus_DegenNOVE,
       true},
      {"KelM2TuvVCDegenNotDegen 1",
       [](Degen& t) {
         // The border is the one that gives Degen2CO above; the switch changes only the status,
         // and the return value stays true.
         KelM2TuvVars::KelM2TuvVCDegenNotDegen = 1;
         t.Border({1, 3});
       },
       M2TuvVCDegenStatus_NotDegen, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvSwitchSnapshot switches;
    // Runs before make, so that a switch set by the row is the one in force when the status is
    // computed.
    KelM2TuvVars::CreateVars();
    Degen t;
    c.make(t);
    EXPECT_EQ(t.contour->ComputeDegenStatus(), c.matched);
    EXPECT_EQ(t.contour->GetDegenStatus(), c.status);
    M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
    // This overload returns whether the contour is degenerate and hands the status out through its
    // argument, unlike the return value of ComputeDegenStatus.
    EXPECT_EQ(t.contour->GetDegenStatus(status), c.status != M2TuvVCDegenStatus_NotDegen);
    EXPECT_EQ(status, c.status);
  }
}

// The pair that carries the shape: the strip's two v-edges, the couples' own v-edges (none
// made yet), nothing for the statuses without v-edges.
TEST(KelM2TuvVContourDegen, ThePairOfAShape) {
  Degen t;
  t.Strip(1e-4, false);
  // Filled in swapped order on purpose, so the checks below fail unless the call writes both
  // slots. No status is computed in this test: the argument alone selects the answer.
  KelM2TuvVEdge* pair[2] = {t.strip[1], t.strip[0]};
  EXPECT_FALSE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen2VE, nullptr));
  EXPECT_TRUE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen2VE, pair));
  EXPECT_EQ(pair[0], t.strip[0]);
  EXPECT_EQ(pair[1], t.strip[1]);
  // NotDegen is answered with true and a cleared slot, whereas NotComputed and Degen3VE are
  // refused with false.
  EXPECT_TRUE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_NotDegen, pair));
  EXPECT_EQ(pair[0], nullptr);
  EXPECT_FALSE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_NotComputed, pair));
  EXPECT_FALSE(t.contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen3VE, pair));
  EXPECT_EQ(ThrownKey([&] { t.contour->GetVCTVEdgesDegenStatus(static_cast<M2TuvVCDegenStatus_t>(7), pair); }),
            "MiscErrorERR_300");
}

// Outside a Pim import the tolerance is the factory's resolution (1e-3) times 2, or times 1
// for a contour of an inner loop unless all its v-edges run between its face and one same
// other face: a strip 1.5e-3 wide is degenerate at 2e-3 only.
TEST(KelM2TuvVContourDegen, TheToleranceIsTheResolutionTimesTwoOrOne) {
  ASSERT_EQ(KelM2TuvHostCellsBench().engine->IsPimImport(), 0);
  const struct {
    const char* name;
    bool inner;
    int sharing;  // 0 none, 1 one other face, 2 two other faces
    M2TuvVCDegenStatus_t status;
  } cases[] = {
      {"outer loop", false, 0, M2TuvVCDegenStatus_Degen2VE},
      {"inner loop", true, 0, M2TuvVCDegenStatus_NotDegen},
      {"inner loop shared with one same other face", true, 1, M2TuvVCDegenStatus_Degen2VE},
      {"inner loop shared with two other faces", true, 2, M2TuvVCDegenStatus_NotDegen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Degen t;
    // The width 1.5e-3 separates the two factors only while the resolution is 1e-3, so a changed
    // default stops the test here.
    ASSERT_DOUBLE_EQ(t.b.factory->GetResolution(0), 1e-3);
    t.Strip(1.5e-3, c.inner);
    if (c.sharing == 1) t.ShareWith(t.b.Face());
    // Face() is called once per v-edge to give each a different partner; the row above passes one
    // face for both.
    if (c.sharing == 2) {
      t.strip[0]->AllocateAChain(t.b.Face());
      t.strip[1]->AllocateAChain(t.b.Face());
    }
    EXPECT_TRUE(t.contour->ComputeDegenStatus());
    EXPECT_EQ(t.contour->GetDegenStatus(), c.status);
    KelM2TuvLoop* loop = nullptr;
    EXPECT_EQ(t.contour->IsOnInternalLoop(loop), c.inner);
    EXPECT_EQ(loop != nullptr, c.inner);
  }
}

TEST(KelM2TuvVContourDegen, AStatusThatCannotBeIsAFaultOfTheModule) {
  Degen t;
  t.Border({1, 3});
  M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
  EXPECT_TRUE(t.contour->GetDegenStatus(status));  // computed on demand
  EXPECT_EQ(status, M2TuvVCDegenStatus_Degen2CO);
  // The setter accepts the value 7 without complaint; the error comes only when the status is read
  // through the overload below.
  t.contour->VCSetDegenerated(static_cast<M2TuvVCDegenStatus_t>(7));
  EXPECT_EQ(ThrownKey([&] { t.contour->GetDegenStatus(status); }), "MiscErrorERR_300");
  // Replaces the forced value with one worked out from the shape, which is still the two couples.
  t.contour->RecomputeDegenStatus();
  EXPECT_EQ(t.contour->GetDegenStatus(), M2TuvVCDegenStatus_Degen2CO);
  // A stored status is taken as it is: the shape would give Degen2CO, yet the forced NotDegen is
  // what the read reports.
  t.contour->VCSetDegenerated(M2TuvVCDegenStatus_NotDegen);
  EXPECT_FALSE(t.contour->GetDegenStatus(status));
}

}  // namespace

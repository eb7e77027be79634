/*
 * Constructing a behaviour object makes it current and destroying it brings back the one beneath,
 * which the tests observe through static getters rather than the objects themselves. The first
 * test expects the default at its start, so no behaviour may be left alive before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KelM2TuvCheckBehavior.h"

namespace {

TEST(KelM2TuvCheckBehavior, HoldsForItsLifetimeWithItsCleanerRules) {
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckDefault);
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentFilter(), nullptr);
  {
    KelM2TuvCheckBehavior thrown(KelGevCheckThrowOnError);
    thrown.AddGevCleanerRule(50);
    // Adding 50 a second time leaves one entry: the filter below is {50}, not {50, 50}.
    thrown.AddGevCleanerRule(50);
    EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckThrowOnError);
    ASSERT_NE(KelGevCheckBehavior::GetCurrentFilter(), nullptr);
    EXPECT_EQ(*KelGevCheckBehavior::GetCurrentFilter(), std::vector<int>{50});
    {
      KelM2TuvCheckBehavior inactive(KelGevCheckInactive);
      EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckInactive);
      // The inner behaviour starts with its own empty filter, not null and without the outer's 50.
      EXPECT_TRUE(KelGevCheckBehavior::GetCurrentFilter()->empty());
    }
    EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckThrowOnError);
  }
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckDefault);
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentFilter(), nullptr);
}

TEST(KelM2TuvCheckBehavior, AnOlderBehaviourGoingFirstLeavesTheNewerOneCurrent) {
  // A replay's behaviour, owned by its stream factory, may end while a transfer's lives.
  auto replay = std::make_unique<KelM2TuvCheckBehavior>(KelGevCheckThrowOnErrorWithPanel);
  KelM2TuvCheckBehavior transfer(KelGevCheckInactive);
  // Ends the older object out of nesting order; a destructor that merely put back the state saved
  // at construction would make the default current here.
  replay.reset();
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckInactive);
}

}  // namespace

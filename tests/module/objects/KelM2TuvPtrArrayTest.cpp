/*
 * Checks how an array of pointers, read from position 1, grows, empties itself and refuses
 * positions outside its entries.
 */
#include <gtest/gtest.h>

#include "GevTkCompatCtx.h"
#include "KelM2TuvPtrArray.h"
#include "KelNullTrap.h"

namespace {

TEST(KelM2TuvPtrArray, GrowsByDoublingAndGivesItsBlockBack) {
  struct Case {
    int asked;
    int first;      // capacity when made
    int appended;   // entries appended
    int grown;      // capacity then
  };
  // Capacity starts at the size asked but at least 10, and doubles when a full array takes one
  // more entry: 21 entries go 10, 20, 40, and 26 entries in 25 places go to 50.
  const Case cases[] = {{4, 10, 10, 10}, {4, 10, 11, 20}, {-3, 10, 21, 40}, {25, 25, 25, 25}, {25, 25, 26, 50}};
  int values[64];
  for (const Case& c : cases) {
    KelM2TuvPtrArray<int> array(c.asked);
    EXPECT_EQ(array.Capacity(), c.first);
    for (int i = 0; i < c.appended; ++i) array.Append(&values[i]);
    EXPECT_EQ(array.Capacity(), c.grown);
    ASSERT_EQ(array.Size(), c.appended);
    for (int i = 1; i <= c.appended; ++i) EXPECT_EQ(array[i], &values[i - 1]);
    // Argument 0 forgets the entries and keeps the block; 1 also returns to capacity 10, even for
    // an array made with 25.
    array.RemoveAll(0);
    EXPECT_EQ(array.Size(), 0);
    EXPECT_EQ(array.Capacity(), c.grown);
    array.RemoveAll(1);
    EXPECT_EQ(array.Capacity(), 10);
    array.Append(&values[0]);
    EXPECT_EQ(array[1], &values[0]);
  }
}

TEST(KelM2TuvPtrArray, ReadingOutsideTheEntriesIsABrokenInvariant) {
  KelM2TuvPtrArray<int> array(2);
  int value = 0;
  array.Append(&value);
  // Position 2 lies within the capacity of 10 but beyond the single entry: the size is the limit.
  for (int position : {0, 2, -1}) {
    KelError* error = GevTkCompatCtx([&] { (void)array[position]; });
    ASSERT_NE(error, nullptr) << position;
    EXPECT_NE(std::string(static_cast<KelSysFatalError*>(error)->GetText()).find("iPos > 0 && iPos <= _Size"),
              std::string::npos);
    error->Flush();
  }
}

}  // namespace

/*
 * Checks a hash table of objects looked up by pointer or by 64-bit key, and a small mask of flags
 * that can be unset, set or cleared. Different keys can share a hash and different objects can
 * share a key, so the tests insert and remove such pairs and check that the other object stays
 * reachable.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "KelM2TuvMask.h"
#include "KelM2TuvMigrObjectHTab.h"
#include "KelM2TuvTestObjects.h"

namespace {

// Equals 4294967301; its low 32 bits are 5, which makes it collide with the key 5.
constexpr uint64_t High5 = (uint64_t{1} << 32) + 5;

KelM2TuvMigrObjectHTab MakeTable() { return KelM2TuvMigrObjectHTab(KelM2TuvMigrObjectKey, KelM2TuvMigrObjectCompare, 100); }

TEST(KelM2TuvMigrObjectHTab, TellsApartKeysThatShareTheirLowBits) {
  KelM2TuvTestMigrObject five(nullptr, nullptr, KelM2TuvTypeMFA, 5), high(nullptr, nullptr, KelM2TuvTypeMFA, High5);
  EXPECT_EQ(KelM2TuvMigrObjectKey(&five), KelM2TuvMigrObjectKey(&high));
  EXPECT_EQ(KelM2TuvMigrObjectKey(nullptr), 0u);
  // Both orders of insertion: each key finds its own object.
  for (bool fiveFirst : {true, false}) {
    KelM2TuvMigrObjectHTab table = MakeTable();
    table.Insert(fiveFirst ? &five : &high);
    table.Insert(fiveFirst ? &high : &five);
    EXPECT_EQ(table.KeyLocate(5), &five);
    EXPECT_EQ(table.KeyLocate(High5), &high);
    EXPECT_EQ(table.KeyLocate(6), nullptr);
    table.Remove(&high);
    EXPECT_EQ(table.KeyLocate(5), &five);
    EXPECT_EQ(table.KeyLocate(High5), nullptr);
    EXPECT_EQ(table.Locate(&high), nullptr);
    EXPECT_NE(table.Locate(&five), nullptr);
  }
}

TEST(KelM2TuvMigrObjectHTab, HoldsTwoObjectsOfOneKeyAndRemovesEachAsItself) {
  KelM2TuvTestMigrObject first(nullptr, nullptr, KelM2TuvTypeMFA, 9), second(nullptr, nullptr, KelM2TuvTypeMFA, 9);
  KelM2TuvMigrObjectHTab table = MakeTable();
  table.Insert(&first);
  table.Insert(&second);
  table.Insert(&first);  // already there
  EXPECT_EQ(table.Size(), 2);
  EXPECT_EQ(table.KeyLocate(9), &first);
  // Both objects have key 9, so removal has to go by the object itself; going by key could take
  // out the first one.
  table.Remove(&second);
  EXPECT_EQ(table.Size(), 1);
  EXPECT_EQ(table.KeyLocate(9), &first);
  // Removing an object that is no longer there leaves the size alone.
  table.Remove(&second);
  EXPECT_EQ(table.Size(), 1);

  EXPECT_EQ(table.Get(0), &first);
  EXPECT_EQ(table.Get(table.Size()), nullptr);
  EXPECT_EQ(table.Get(-1), nullptr);

  // A copy shares the host table.
  KelM2TuvMigrObjectHTab copy = table;
  copy.Insert(&second);
  EXPECT_EQ(table.Size(), 2);
  table.RemoveAll();
  EXPECT_EQ(copy.Size(), 0);
}

TEST(KelM2TuvMask, AnUnsetFlagIsUndefined) {
  KelM2TuvMask mask;
  // The loop visits the eight single bits and ends when the cast cuts 0x80 shifted left down to 0.
  for (unsigned char bit = 1; bit; bit = static_cast<unsigned char>(bit << 1)) EXPECT_EQ(mask.Get(bit), -1);
  mask.Set(4, 1);
  // 6 asks for bits 4 and 2 together, and is undefined as long as bit 2 has no value.
  const struct { unsigned char bits; int answer; } afterSet[] = {{4, 1}, {2, -1}, {6, -1}};
  for (const auto& c : afterSet) EXPECT_EQ(mask.Get(c.bits), c.answer) << int(c.bits);
  mask.Set(2, 0);
  // Now both bits are defined, and the clear bit 2 makes the answer for 6 zero although bit 4 is
  // set.
  const struct { unsigned char bits; int answer; } afterClear[] = {{4, 1}, {2, 0}, {6, 0}};
  for (const auto& c : afterClear) EXPECT_EQ(mask.Get(c.bits), c.answer) << int(c.bits);
  mask.Set(4, 0);
  EXPECT_EQ(mask.Get(4), 0);
}

}  // namespace

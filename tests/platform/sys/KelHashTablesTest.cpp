#include <gtest/gtest.h>

#include <cstdint>

#include "KelGevHashTableWithAssoc.h"
#include "KelHashTable.h"
#include "KelSysSimpleHashTable.h"

namespace {

struct Keyed { uint64_t key; };

unsigned int LowKey(void* p) { return p ? static_cast<unsigned int>(static_cast<Keyed*>(p)->key) : 0; }
int SameKey(void* a, void* b) {
  return a == b || (a && b && static_cast<Keyed*>(a)->key == static_cast<Keyed*>(b)->key);
}

TEST(KelSysSimpleHashTable, FirstMatchByKeyAndFullComparison) {
  Keyed five{5}, big{(uint64_t{1} << 32) + 5}, two{2};
  KelSysSimpleHashTable table(LowKey, SameKey, 100);
  EXPECT_EQ(table.Insert(&five), 1);
  EXPECT_EQ(table.Insert(&big), 1);
  EXPECT_EQ(table.Insert(&two), 1);
  EXPECT_EQ(table.Size(), 3);
  // Both hash to 5; the first inserted is the first match.
  EXPECT_EQ(table.KeyLocate(5), &five);
  EXPECT_EQ(table.Locate(&big), &big);
  EXPECT_EQ(table.Remove(&big), 1);
  EXPECT_EQ(table.KeyLocate(5), &five);
  EXPECT_EQ(table.Locate(&big), nullptr);
  EXPECT_EQ(table.Get(2), nullptr);
  EXPECT_EQ(table.Get(-1), nullptr);
  EXPECT_NE(table.Get(1), nullptr);
}

// Entries sharing a key are walked in insertion order; the chain lengths count them per bucket.
TEST(KelSysSimpleHashTable, EntriesOfOneKeyAndChainLengths) {
  Keyed five{5}, big{(uint64_t{1} << 32) + 5}, two{2};
  KelHashTable table(4, LowKey, SameKey);
  table.Insert(&five);
  table.Insert(&two);
  table.Insert(&big);
  EXPECT_EQ(table.KeyLocateNext(5, nullptr), &five);
  EXPECT_EQ(table.KeyLocateNext(5, &five), &big);
  EXPECT_EQ(table.KeyLocateNext(5, &big), nullptr);
  EXPECT_EQ(table.KeyLocateNext(7, nullptr), nullptr);
  const int expected[4] = {0, 2, 1, 0};  // 5 % 4 = 1, 2 % 4 = 2
  for (int b = 0; b < 4; ++b) EXPECT_EQ(table.GetChainLength(b), expected[b]) << b;
  EXPECT_EQ(table.GetChainLength(4), 0);
  EXPECT_EQ(table.GetCollisionCount(), 1);
}

TEST(KelGevHashTableWithAssoc, KeepsOneValuePerKeyInInsertionOrder) {
  int a, b, va, vb;
  KelGevHashTableWithAssoc table;
  EXPECT_EQ(table.Insert(&a, &va), 1);
  EXPECT_EQ(table.Insert(&b, &vb), 1);
  EXPECT_EQ(table.Insert(&a, &vb), 0);
  int found = 0;
  EXPECT_EQ(table.LocateAssoc(&a, &found), &va);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(table.Remove(&a), 1);
  EXPECT_EQ(table.LocateAssoc(&a, &found), nullptr);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(table.GetKey(0), &b);
  EXPECT_EQ(table.GetAssoc(0), &vb);
}

}  // namespace

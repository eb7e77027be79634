/*
 * Tests three pointer tables against the order and the counts they promise. The simple tables take
 * a hash and a comparison function from outside, so the helpers here make keys that share a hash
 * yet differ, which separates lookup by hash from lookup by full comparison. Indexes start at 0,
 * Insert and Remove answer 1 or 0, and a failed lookup gives null. The larger test runs a plain
 * vector of buckets in step with the table and compares the two after each phase.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "KelGevHashTableWithAssoc.h"
#include "KelHashTable.h"
#include "KelSysSimpleHashTable.h"

namespace {

struct Keyed { uint64_t key; };

// Keeps the low 32 bits only, so 5 and 2^32 + 5 both hash to 5, while SameKey compares all 64 bits
// and tells them apart.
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
  // Needs the full comparison: removing by hash alone would take five, the first entry under 5.
  EXPECT_EQ(table.Remove(&big), 1);
  EXPECT_EQ(table.KeyLocate(5), &five);
  EXPECT_EQ(table.Locate(&big), nullptr);
  // Two entries are left, so 0 and 1 are the valid indexes; either side of them gives null.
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
  // The previous match is the cursor: null starts the walk, and passing the last match ends it
  // with null.
  EXPECT_EQ(table.KeyLocateNext(5, &five), &big);
  EXPECT_EQ(table.KeyLocateNext(5, &big), nullptr);
  EXPECT_EQ(table.KeyLocateNext(7, nullptr), nullptr);
  const int expected[4] = {0, 2, 1, 0};  // 5 % 4 = 1, 2 % 4 = 2
  for (int b = 0; b < 4; ++b) EXPECT_EQ(table.GetChainLength(b), expected[b]) << b;
  EXPECT_EQ(table.GetChainLength(4), 0);
  // Bucket 1 holds one entry beyond its first, and that is the one collision.
  EXPECT_EQ(table.GetCollisionCount(), 1);
}

// The walk by index goes bucket by bucket, each in insertion order, through removals and
// insertions in between, as a plain list of buckets would; removed entries are found no more
// and the counts follow.
TEST(KelSysSimpleHashTable, WalkOrderThroughRemovalsMatchesPlainBuckets) {
  constexpr int N = 500, Buckets = 7;
  std::vector<Keyed> entries(N);
  // The low half repeats every 101 entries, so i = 0 and i = 101 both hash to 0, while i in the
  // high half keeps every key unique. For i = 1 the hash is 37, which falls in bucket 37 % 7 = 2.
  for (int i = 0; i < N; ++i) entries[i].key = static_cast<uint64_t>((i * 37) % 101) + (uint64_t(i) << 32);
  KelSysSimpleHashTable table(LowKey, SameKey, Buckets);
  std::vector<std::vector<Keyed*>> plain(Buckets);
  // The index runs on across buckets without a restart, so one misplaced entry shifts the
  // comparison for those after it.
  auto check = [&](const char* when) {
    int index = 0;
    for (const auto& bucket : plain)
      for (Keyed* e : bucket) ASSERT_EQ(table.Get(index++), e) << when << " at " << index - 1;
    EXPECT_EQ(table.Size(), index) << when;
    EXPECT_EQ(table.Get(index), nullptr) << when;
    for (int b = 0; b < Buckets; ++b) EXPECT_EQ(table.GetBucketLength(b), int(plain[b].size())) << when;
  };
  for (Keyed& e : entries) {
    ASSERT_EQ(table.Insert(&e), 1);
    plain[LowKey(&e) % Buckets].push_back(&e);
  }
  check("inserted");
  for (int i = 0; i < N; i += 3) {
    ASSERT_EQ(table.Remove(&entries[i]), 1);
    auto& bucket = plain[LowKey(&entries[i]) % Buckets];
    bucket.erase(std::find(bucket.begin(), bucket.end(), &entries[i]));
    if (i % 30 == 0) check("removing");
  }
  check("removed");
  for (int i = 0; i < N; i += 3) {
    EXPECT_EQ(table.Locate(&entries[i]), nullptr);
    EXPECT_EQ(table.Remove(&entries[i]), 0);
  }
  // Multiples of 6 are among the multiples of 3 just removed, so none is inserted twice. Each goes
  // to the end of its bucket, not back to its old place.
  for (int i = 0; i < N; i += 6) {
    ASSERT_EQ(table.Insert(&entries[i]), 1);
    plain[LowKey(&entries[i]) % Buckets].push_back(&entries[i]);
  }
  check("inserted again");
  EXPECT_EQ(table.Insert(nullptr), 0);
  table.RemoveAll();
  EXPECT_EQ(table.Size(), 0);
  EXPECT_EQ(table.Get(0), nullptr);
  // Entry 1 was never removed singly, so its absence is due to RemoveAll.
  EXPECT_EQ(table.KeyLocate(LowKey(&entries[1])), nullptr);
}

TEST(KelGevHashTableWithAssoc, KeepsOneValuePerKeyInInsertionOrder) {
  int a, b, va, vb;
  KelGevHashTableWithAssoc table;
  EXPECT_EQ(table.Insert(&a, &va), 1);
  EXPECT_EQ(table.Insert(&b, &vb), 1);
  // A key already present is refused with 0 and keeps its first value, &va.
  EXPECT_EQ(table.Insert(&a, &vb), 0);
  int found = 0;
  EXPECT_EQ(table.LocateAssoc(&a, &found), &va);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(table.Remove(&a), 1);
  EXPECT_EQ(table.LocateAssoc(&a, &found), nullptr);
  EXPECT_EQ(found, 0);
  // Removing a moves b from index 1 to 0, and its value moves with it.
  EXPECT_EQ(table.GetKey(0), &b);
  EXPECT_EQ(table.GetAssoc(0), &vb);
}

}  // namespace

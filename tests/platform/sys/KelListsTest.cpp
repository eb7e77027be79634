/*
 * Tests lists of pointers and of doubles whose positions run from 1 to Size, which leaves 0 free
 * to mean "not found" in Locate. A position outside the range goes to the fatal routine, which
 * throws a host error; ThrownId runs such a call, takes the error's id and releases it. The rest
 * covers removal of duplicates, stable sorting and comparison entry by entry.
 */
#include <gtest/gtest.h>

#include "KelListPtrs.h"
#include "KelNullTrap.h"
#include "KelRawCollVal.h"

namespace {

// Runs f and answers the id of the host error it throws (0 when it throws none).
template <class F>
int ThrownId(F f) {
  try {
    f();
  } catch (KelError* e) {
    // The id is read before Flush, which may destroy the error. Exceptions of another type are not
    // caught here and pass through to the caller.
    int id = e->GetId();
    e->Flush();
    return id;
  }
  return 0;
}

TEST(KelRawCollPV, PositionsAreOneBased) {
  int a = 1, b = 2, c = 3;
  KelRawCollPV list;
  list.Append(&a);
  list.Append(&b);
  // Position 1 puts c in front, giving c, a, b and moving a to position 2.
  list.InsertAt(1, &c);
  ASSERT_EQ(list.Size(), 3);
  EXPECT_EQ(list[1], &c);
  EXPECT_EQ(list[3], &b);
  EXPECT_EQ(list.Locate(&a), 2);
  // The second argument is where the search starts: a sits at 2, before 3, so the answer is 0.
  EXPECT_EQ(list.Locate(&a, 3), 0);
  EXPECT_EQ(list.RemoveValue(&c), 1);
  EXPECT_EQ(list[1], &a);
}

TEST(KelRawCollPV, PositionOutOfRangeGoesToTheFatalRoutine) {
  int a = 1;
  KelListPtr<int> list;
  list.Append(&a);
  struct Case { const char* what; std::function<void()> f; };
  const Case cases[] = {
      {"index 0", [&] { (void)list[0]; }},
      {"index past the end", [&] { (void)list[2]; }},
      {"remove past the end", [&] { list.RemovePosition(2); }},
      {"insert two past the end", [&] { list.InsertAt(3, &a); }},
  };
  for (const Case& c : cases) EXPECT_EQ(ThrownId(c.f), KelSysFatalError::FatalId) << c.what;
  // The refused calls left the list as it was, with its one entry.
  EXPECT_EQ(list.Size(), 1);
}

TEST(KelRawCollPV, RemoveDuplicatesKeepsTheFirstOfEach) {
  int a, b;
  KelRawCollPV list;
  for (void* p : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a),
                  static_cast<void*>(&b), static_cast<void*>(&a)})
    list.Append(p);
  // The answer is the number of entries removed: a, b, a, b, a loses three and keeps two.
  EXPECT_EQ(list.RemoveDuplicates(), 3);
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], &a);
  EXPECT_EQ(list[2], &b);
}

int ByAddress(const int* x, const int* y) { return x < y ? -1 : x == y ? 0 : 1; }
int AllEqual(const int*, const int*) { return 0; }

// Two lists are equal with the same entries in the same order; sorted by a comparator of the
// members' type, equal entries keep their order.
TEST(KelListPtr, SortedListsCompareEntryByEntry) {
  // The pointers come from one array, so ordering them with < in ByAddress is well defined.
  int cells[4] = {};
  int* a = &cells[0];
  int* b = &cells[1];
  int* c = &cells[2];
  KelListPtr<int> one, other;
  for (int* p : {c, a, b}) one.Append(p);
  for (int* p : {b, c, a}) other.Append(p);
  EXPECT_FALSE(one.IsEqual(other));
  one.Sort<&ByAddress>();
  other.Sort<&ByAddress>();
  EXPECT_TRUE(one.IsEqual(other));
  EXPECT_EQ(one[1], a);
  EXPECT_EQ(one[3], c);
  // A fourth entry makes the sizes differ although the first three still agree.
  other.Append(a);
  EXPECT_FALSE(one.IsEqual(other));
  KelListPtr<int> empty;
  EXPECT_TRUE(empty.IsEqual(KelListPtr<int>()));
  // Stable: entries the comparator calls equal stay as they came.
  KelListPtr<int> kept;
  for (int* p : {c, a, b}) kept.Append(p);
  kept.Sort<&AllEqual>();
  EXPECT_EQ(kept[1], c);
  EXPECT_EQ(kept[2], a);
  EXPECT_EQ(kept[3], b);
}

TEST(KelRawCollVal, ValuesAreOneBasedAndGuarded) {
  KelRawColldouble values;
  values.Append(0.5);
  values.Append(1.5);
  EXPECT_DOUBLE_EQ(values[2], 1.5);
  EXPECT_EQ(values.Locate(1.5), 2);
  // With two values, position 3 is the first one out of range.
  EXPECT_EQ(ThrownId([&] { (void)values[3]; }), KelSysFatalError::FatalId);
}

}  // namespace

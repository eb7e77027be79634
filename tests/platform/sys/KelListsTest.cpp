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
  list.InsertAt(1, &c);
  ASSERT_EQ(list.Size(), 3);
  EXPECT_EQ(list[1], &c);
  EXPECT_EQ(list[3], &b);
  EXPECT_EQ(list.Locate(&a), 2);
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
  EXPECT_EQ(list.Size(), 1);
}

TEST(KelRawCollPV, RemoveDuplicatesKeepsTheFirstOfEach) {
  int a, b;
  KelRawCollPV list;
  for (void* p : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a),
                  static_cast<void*>(&b), static_cast<void*>(&a)})
    list.Append(p);
  EXPECT_EQ(list.RemoveDuplicates(), 3);
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], &a);
  EXPECT_EQ(list[2], &b);
}

TEST(KelRawCollVal, ValuesAreOneBasedAndGuarded) {
  KelRawColldouble values;
  values.Append(0.5);
  values.Append(1.5);
  EXPECT_DOUBLE_EQ(values[2], 1.5);
  EXPECT_EQ(values.Locate(1.5), 2);
  EXPECT_EQ(ThrownId([&] { (void)values[3]; }), KelSysFatalError::FatalId);
}

}  // namespace

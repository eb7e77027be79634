/*
 * Tests process-wide services: class names and their inheritance chain, functions run at exit, the
 * dictionary that maps a class and an interface name to a create function, and debug values read
 * from environment variables. Much of this state outlives a single test, since registrations, the
 * order list and the debug switch are not reset here. Names and counters therefore have to be
 * chosen with the other tests in mind.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "KelAtExit.h"
#include "KelError.h"
#include "KelFillDictionary.h"
#include "KelMathDebug.h"

namespace {

class KelTestBase : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelTestBase)
};
class KelTestDerived : public KelTestBase {
  KEL_DECLARE_CLASS(KelTestDerived)
};
// The second argument names the parent, the link by which IsAKindOf climbs from KelTestDerived to
// the root.
KEL_IMPLEMENT_CLASS(KelTestBase, KelBaseUnknown)
KEL_IMPLEMENT_CLASS(KelTestDerived, KelTestBase)

TEST(KelObjectModel, IsAKindOfWalksTheClassChain) {
  KelTestDerived* d = new KelTestDerived;
  EXPECT_TRUE(d->IsA("KelTestDerived"));
  // IsA matches the object's own class only; a base class answers to IsAKindOf alone.
  EXPECT_FALSE(d->IsA("KelTestBase"));
  for (const char* base : {"KelTestDerived", "KelTestBase", "KelBaseUnknown", "KelGevVirtual"})
    EXPECT_TRUE(d->IsAKindOf(base)) << base;
  EXPECT_FALSE(d->IsAKindOf("KelError"));
  // A null name is accepted and matches no class.
  EXPECT_FALSE(d->IsAKindOf(nullptr));
  d->Release();
}

// Built at the first call and shared by the exit functions, which have no captures to carry a list
// of their own.
std::vector<int>& Order() {
  static std::vector<int> order;
  return order;
}

TEST(KelAtExit, RunsInReverseOrderOnce) {
  KelCGAMEM_AtExit([] { Order().push_back(1); return 0; });
  KelCGAMEM_AtExit([] { Order().push_back(2); return 0; });
  // Registered third, so it runs second, after 3 is pushed. Its error must not keep the functions
  // for 2 and 1 from running. The return is never reached but gives the lambda its int result.
  KelCGAMEM_AtExit([] { KEL_THROW(new KelError("X", "cat", 1)); return 0; });
  KelCGAMEM_AtExit([] { Order().push_back(3); return 0; });
  KelRunAtExitList();
  // The first run used the list up; a function run again would add to the order checked below.
  KelRunAtExitList();
  EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
}

TEST(KelFillDictionary, FirstRegistrationHolds) {
  auto make = []() -> KelBaseUnknown* { return new KelTestBase; };
  EXPECT_EQ(KelFillDictionary::Register("KelTestBase", "KelICreateInstance", make), 1);
  // The refused registration passes null, so the non-null function found next can only be the
  // first one.
  EXPECT_EQ(KelFillDictionary::Register("KelTestBase", "KelICreateInstance", nullptr), 0);
  KelCreateFunction f = KelFillDictionary::Find("KelTestBase", "KelICreateInstance");
  ASSERT_NE(f, nullptr);
  KelBaseUnknown* o = f();
  EXPECT_TRUE(o->IsA("KelTestBase"));
  o->Release();
  // The lookup also goes the other way, from an interface name to the class that implements it.
  EXPECT_STREQ(KelFillDictionary::FindImplementation("KelICreateInstance"), "KelTestBase");
}

int registrations = 0;
void RegisterOne() { ++registrations; }
// Adds 10 where RegisterOne adds 1, so the total shows which function ran and how often: 11 means
// once each.
void RegisterTwo() { registrations += 10; }

// A module's table is read from its null entry to the next one, and each function runs once
// per process however often a table holding it is read.
TEST(KelFillDictionary, RegistrationTablesRunEachFunctionOnce) {
  // Nothing follows the only null entry, so RegisterOne does not run and still counts as new for
  // the next table.
  const KelRegistrationFunction noOpening[] = {&RegisterOne, nullptr};
  EXPECT_EQ(KelFillDictionary::RunRegistrationTable(std::begin(noOpening), std::end(noOpening)), 0);
  // Reading stops at the second null, so the last entry is ignored and the answer is 2.
  const KelRegistrationFunction table[] = {nullptr, &RegisterOne, &RegisterTwo, nullptr, &RegisterOne};
  EXPECT_EQ(KelFillDictionary::RunRegistrationTable(std::begin(table), std::end(table)), 2);
  EXPECT_EQ(KelFillDictionary::RunRegistrationTable(std::begin(table), std::end(table)), 0);
  // RegisterTwo has already run from another table, so it is skipped: the record is kept by
  // function, not by table.
  const KelRegistrationFunction other[] = {nullptr, &RegisterTwo};
  EXPECT_EQ(KelFillDictionary::RunRegistrationTable(std::begin(other), std::end(other)), 0);
  EXPECT_EQ(registrations, 11);
}

// An extension is found by the class it extends, as its meta class names it.
TEST(KelFillDictionary, FindsAnExtensionByTheClassItExtends) {
  // The fourth argument names the extended class, and that name is the key for FindExtension; the
  // extension's own name, KelTestMaker, finds nothing.
  static const KelMetaClass meta("KelTestMaker", 3, &KelBaseUnknown::MetaObject(), "KelTestBase", "KelTests");
  const KelCreateFunction make = []() -> KelBaseUnknown* { return new KelTestBase; };
  EXPECT_EQ(KelFillDictionary::Register(meta, "KelICreateInstance", make), 1);
  EXPECT_EQ(KelFillDictionary::FindExtension("KelTestBase", "KelICreateInstance"), make);
  EXPECT_EQ(KelFillDictionary::FindExtension("KelTestMaker", "KelICreateInstance"), nullptr);
  EXPECT_EQ(KelFillDictionary::FindExtension("KelTestBase", "KelIOther"), nullptr);
}

TEST(KelMathDebug, OffUnlessSetAndReadOnlyWhileOn) {
  setenv("KEL_TEST_DEBUG_INT", "42", 1);
  // Expects the switch still off, so this has to run before any test that calls SetActive(true) in
  // the same process.
  EXPECT_FALSE(KelMathDebug::IsActive());
  // The variable is already set to 42; the 0 comes from debug mode being off.
  EXPECT_EQ(KelMathDebug::GetInt("KEL_TEST_DEBUG_INT"), 0);
  KelMathDebug::SetActive(true);
  EXPECT_EQ(KelMathDebug::GetInt("KEL_TEST_DEBUG_INT"), 42);
}

// The values come from outside: a number beyond int is no int, and is not 0 either.
TEST(KelMathDebug, IntegersBeyondIntAreNotRead) {
  // Leading digits count, so "12ab" gives 12. Values out of range must give 0 and not their low 32
  // bits: "-4294967297" is -(2^32 + 1), which a cut would turn into -1. The lowest int is written
  // as -2147483647 - 1 because 2147483648 does not fit an int literal.
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"42", 42}, {" -7", -7}, {"12ab", 12}, {"ab", 0}, {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}, {"2147483648", 0}, {"4294967296", 0},
               {"-4294967297", 0}, {"99999999999999999999999", 0}};
  KelMathDebug::SetActive(true);
  for (const auto& c : cases) {
    // The last argument, 1, lets each case overwrite the value left by the one before.
    setenv("KEL_TEST_DEBUG_INT", c.value, 1);
    EXPECT_EQ(KelMathDebug::GetInt("KEL_TEST_DEBUG_INT"), c.expected) << c.value;
  }
}

TEST(KelMathDebug, DebugModeOnForANumberBeyondInt) {
  // 2^32, which a cut to int would read as 0.
  setenv(KelMathDebug::EnvironmentName, "4294967296", 1);
  EXPECT_TRUE(KelMathDebug::IsActive());
}

}  // namespace

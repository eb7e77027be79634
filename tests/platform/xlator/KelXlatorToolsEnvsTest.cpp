/*
 * Checks a registry that reads environment variables into the program's own variables and
 * remembers each with its default. Adding an entry writes the value at once; the registry then
 * counts and lists entries by comparing the variables with their defaults. Entries take the active
 * state in force when they are added, so calls to Active must come before the additions they
 * concern.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KelMathDebug.h"
#include "KelXlatorToolsEnvs.h"
#include "KelXlatorTrace.h"

TEST(KelXlatorToolsEnvs, IntegersAreReadStrictlyOrKeepTheirDefault) {
  struct Case { const char* env; int expected; };
  const Case cases[] = {
      {nullptr, 5}, {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"abc", 5}, {"12abc", 5},
      {"", 5}, {"99999999999", 5}, {"-2147483648", -2147483647 - 1}, {"0x10", 5},
  };
  for (const Case& c : cases) {
    if (c.env) setenv("KelTestInt", c.env, 1); else unsetenv("KelTestInt");
    KelXlatorToolsEnvs envs;
    int value = 0;
    EXPECT_EQ(envs.AddInt("KelTestInt", 5, &value, "T::KelTestInt"), 1);
    EXPECT_EQ(value, c.expected) << (c.env ? c.env : "(unset)");
  }
}

TEST(KelXlatorToolsEnvs, RealsTextsAndComputedValues) {
  setenv("KelTestReal", "2.5", 1);
  setenv("KelTestBadReal", "2.5mm", 1);
  setenv("KelTestText", "a.b", 1);
  unsetenv("KelTestNoText");
  // Reals are added without a separate default: the variable's starting value serves, so "2.5mm"
  // leaves 1.1.
  double real = 1.1, bad = 1.1;
  const char* text = nullptr;
  const char* noText = "untouched";
  int computed = -1;
  {
    KelXlatorToolsEnvs envs;
    EXPECT_EQ(envs.AddDouble("KelTestReal", &real, nullptr), 1);
    EXPECT_EQ(envs.AddDouble("KelTestBadReal", &bad, nullptr), 1);
    EXPECT_EQ(envs.AddChr("KelTestText", nullptr, &text, nullptr), 1);
    EXPECT_EQ(envs.AddChr("KelTestNoText", nullptr, &noText, nullptr), 1);
    // This form takes a ready value, 1, in place of a variable's name.
    EXPECT_EQ(envs.AddInt(1, 0, &computed, "T::Computed"), 1);
    // A null name is refused and makes no entry, so the count below is 5, not 6.
    EXPECT_EQ(envs.AddInt(nullptr, 0, &computed, nullptr), 0);
    EXPECT_EQ(envs.GetCount(), 5);
    EXPECT_EQ(envs.GetEntry(5)->kind, KelXlatorToolsEnvs::Computed);
    EXPECT_EQ(envs.GetEntry(6), nullptr);
  }
  setenv("KelTestText", "changed", 1);
  EXPECT_DOUBLE_EQ(real, 2.5);
  EXPECT_DOUBLE_EQ(bad, 1.1);
  EXPECT_STREQ(text, "a.b");  // the text outlives the registry and the environment's change
  EXPECT_EQ(noText, nullptr);
  EXPECT_EQ(computed, 1);
}

TEST(KelXlatorToolsEnvs, ActivityAndNonStandardValues) {
  setenv("KelTestA", "4", 1);
  setenv("KelTestB", "4", 1);
  setenv("KelTestC", "3", 1);
  KelXlatorToolsEnvs envs;
  int a = 0, b = 0, c = 0;
  envs.Active(0);
  // The value 4 differs from the default 3, so only the inactive state keeps this entry out of the
  // count.
  envs.AddInt("KelTestA", 3, &a, nullptr);  // inactive: never counted
  envs.Active(1);
  EXPECT_EQ(envs.GetActiveNotStandard(), 0);
  envs.AddInt("KelTestB", 3, &b, nullptr);
  envs.AddInt("KelTestC", 3, &c, nullptr);  // set, but to its default
  EXPECT_FALSE(envs.GetEntry(1)->active);
  EXPECT_TRUE(envs.GetEntry(2)->active);
  EXPECT_EQ(envs.GetActiveNotStandard(), 1);
  // With c at 9 against its default 3, b and c both differ, which makes 2.
  c = 9;  // the count follows the variables
  EXPECT_EQ(envs.GetActiveNotStandard(), 2);
}

TEST(KelXlatorToolsEnvs, TheDumpListsEveryEntry) {
  // Set before the trace is used, since a trace can depend on debug mode to print.
  KelMathDebug::SetActive(true);
  setenv("KelTestN", "4", 1);
  unsetenv("KelTestS");
  KelXlatorToolsEnvs envs;
  int n = 3;
  const char* s = nullptr;
  double r = KelXlatorToolsEnvs::NoDefaultDouble();
  double q = 1.1;
  envs.Active(0);
  envs.AddChr("KelTestS", nullptr, &s, "V::KelTestS");
  envs.Active(1);
  // The default 3 is passed by value before n is overwritten with 4, so the dump can mark the
  // entry NOT_STANDARD.
  envs.AddInt("KelTestN", n, &n, "V::KelTestN");
  envs.AddDouble("KelTestR", &r, "V::KelTestR");
  envs.AddDouble("KelTestQ", &q, "V::KelTestQ");
  KelXlatorTrace trace(1, KelXlatorTraceTypeOut, "T");
  std::string out;
  trace.GetSysTrace()->SetCapture(&out);
  envs.TraceEnvs_CStr(&trace, "____Title");
  EXPECT_EQ(out,
            "____Title {\n"
            "- : V::KelTestS = (null)\n"
            "A : V::KelTestN = 4 : NOT_STANDARD\n"
            "A : V::KelTestR = NoDefault\n"
            "A : V::KelTestQ = 1.1\n"
            "____Title }\n");
  envs.TraceEnvs_CStr(nullptr, "ignored");
}

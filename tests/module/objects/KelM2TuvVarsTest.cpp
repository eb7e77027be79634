/*
 * Checks a table of switches read from the environment: what it registers, in which order, with
 * which defaults, and what it derives from them. Where a case needs variables it sets them first,
 * then calls CreateVars or InitForEngine, which read them into static members of KelM2TuvVars, and
 * compares those members or the getters. The values are kept apart from the table, so they stay
 * readable after DeleteVars has dropped it. Two parameterized suites follow how switches combine
 * into the trace mask and into derived values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVars.h"
#include "KelXlatorToolsEnvs.h"
#include "KelXlatorTraceMode.h"

// Switches are read once per process: every case that sets the environment is a test (or a
// parameter) of its own, so that it runs in a process of its own.
namespace {

struct Env {
  const char* name;
  const char* value;
};

// Has to run before CreateVars or InitForEngine, since a variable set later does not reach the
// switches. The last argument of setenv makes it replace a value inherited from the caller's
// environment.
void SetEnv(const std::vector<Env>& env) {
  for (const Env& e : env) setenv(e.name, e.value, 1);
}

}  // namespace

TEST(KelM2TuvVars, AllSwitchesAreRegisteredInOrderWithTheirDefaults) {
  // No table may exist yet: the 1 expected next is the answer of the call that creates it, while
  // the repeated call at the end of the test gets 0.
  ASSERT_EQ(Get_KelM2TuvVars(), nullptr);
  ASSERT_EQ(KelM2TuvVars::CreateVars(), 1);
  const KelXlatorToolsEnvs* envs = Get_KelM2TuvVars()->GetRegistry();
  int switches = 0;
  // Entries are numbered from 1 to the count inclusive. Of the 200 entries 196 are switches, which
  // leaves four computed values.
  for (int i = 1; i <= envs->GetCount(); ++i)
    if (envs->GetEntry(i)->kind != KelXlatorToolsEnvs::Computed) ++switches;
  EXPECT_EQ(switches, 196);
  EXPECT_EQ(envs->GetCount(), 200);

  using K = KelXlatorToolsEnvs;
  // intDefault matters for the Int kind only; the 0 in rows of other kinds is filler and is not
  // compared.
  struct Sample { int position; const char* name; K::Kind kind; bool active; int intDefault; };
  const Sample samples[] = {
      {1, "PLORNOUTPUT", K::Text, false, 0},
      {7, "KelM2TuvTracesActive", K::Int, false, 0},
      {14, "KelM2TuvTraceMETHOD", K::Int, false, 10},
      {29, "KelDXOptimizeCurves", K::Real, true, 0},
      {46, "KelM2TuvHPatch", K::Int, true, 3},
      {84, "KelM2Tuvtestlooptrigo", K::Int, false, 0},
      {91, "KelM2Tuvidicead", K::Int, true, 7},
      {103, "KelM2Tuvkpconfpc", K::Int, true, -4},
      {133, "CICTOLPT", K::Real, true, 0},
      {135, "KelM2TuvSELKEY", K::Text, true, 0},
      {168, "KelM2TuvCheckLoopInversion", K::Int, true, 1},
      {196, "KelM2TuvWireTolCV", K::Int, true, 0},
      {197, "KelM2TuvVars::KelM2TuvDXSplitSurf", K::Computed, true, 0},
      {200, "KelM2TuvVars::KelM2TuvLMFMigrateDoneValue", K::Computed, true, 0},
  };
  for (const Sample& s : samples) {
    const K::Entry* entry = envs->GetEntry(s.position);
    ASSERT_NE(entry, nullptr);
    // A switch is known by its bare name and has the prefix in traceName, as PLORNOUTPUT becomes
    // KelM2TuvVars::PLORNOUTPUT. A computed value is compared by traceName, which holds the prefix
    // already.
    std::string name = entry->kind == K::Computed ? entry->traceName : entry->name;
    EXPECT_EQ(name, s.name) << s.position;
    EXPECT_EQ(entry->traceName, entry->kind == K::Computed ? s.name : std::string("KelM2TuvVars::") + s.name);
    EXPECT_EQ(entry->kind, s.kind) << s.name;
    EXPECT_EQ(entry->active, s.active) << s.name;
    if (s.kind == K::Int) {
      EXPECT_EQ(entry->intDefault, s.intDefault) << s.name;
    }
  }
  // Real defaults are checked on the members, since the samples have no column for them. A real
  // switch without default holds the NoDefaultDouble marker, not 0.
  EXPECT_DOUBLE_EQ(KelM2TuvVars::CICTOLPT, 1.1);
  EXPECT_DOUBLE_EQ(KelM2TuvVars::KelDXOptimizeSurfaces, KelXlatorToolsEnvs::NoDefaultDouble());
  EXPECT_EQ(KelM2TuvVars::KelM2TuvTraceName, nullptr);
  EXPECT_EQ(Get_KelM2TuvVars()->GetActiveNotStandard(), 0);
  EXPECT_EQ(KelM2TuvVars::CreateVars(), 0);
}

TEST(KelM2TuvVars, ValuesOutliveTheTable) {
  // The values differ from the defaults, such as 7 against 3 for KelM2TuvHPatch and 0.5 against
  // 1.1 for CICTOLPT, so a fall back to a default would show.
  SetEnv({{"KelM2TuvHPatch", "7"}, {"KelM2TuvSELKEY", "MFA(k12)"}, {"CICTOLPT", "0.5"}, {"KelDXOptimizeTOGO", "1"}});
  KelM2TuvVars::InitForEngine();
  EXPECT_EQ(KelM2TuvVars::GetDXSplitSurf(), 1);
  EXPECT_EQ(Get_KelM2TuvVars()->GetActiveNotStandard(), 5);  // the four switches and the computed value
  EXPECT_EQ(KelM2TuvVars::DeleteVars(), 0);
  EXPECT_EQ(Get_KelM2TuvVars(), nullptr);
  setenv("KelM2TuvHPatch", "8", 1);  // never read again
  KelM2TuvVars::InitForEngine();     // a second engine does not register the switches again
  EXPECT_EQ(Get_KelM2TuvVars(), nullptr);
  EXPECT_EQ(KelM2TuvVars::KelM2TuvHPatch, 7);
  // The getters take the bare name as well as the prefixed one, and answer although the table is
  // gone.
  EXPECT_EQ(KelM2TuvVars::GetInt("KelM2TuvHPatch"), 7);
  EXPECT_STREQ(KelM2TuvVars::GetText("KelM2TuvVars::KelM2TuvSELKEY"), "MFA(k12)");
  EXPECT_DOUBLE_EQ(KelM2TuvVars::GetReal("CICTOLPT"), 0.5);
  // A computed value registered by the first engine starts the later ones at 0.
  EXPECT_EQ(KelM2TuvVars::GetDXSplitSurf(), 0);
  EXPECT_EQ(KelM2TuvVars::GetInt("KelM2TuvVars::KelM2TuvDXSplitSurf"), 0);
}

TEST(KelM2TuvVars, AnUnknownNameOrKindIsAFaultOfTheModule) {
  // Covers an unregistered name, a text switch read as integer, a null name and an integer switch
  // read as real. The unary plus turns the lambdas into function pointers of one type; without it
  // the list's element type could not be deduced.
  for (auto read : {+[] { KelM2TuvVars::GetInt("KelM2TuvNoSuchSwitch"); },
                    +[] { KelM2TuvVars::GetInt("KelM2TuvSELKEY"); },
                    +[] { KelM2TuvVars::GetText(nullptr); },
                    +[] { KelM2TuvVars::GetReal("KelM2TuvHPatch"); }}) {
    KelError* error = GevTkCompatCtx(read);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
    error->Flush();
  }
}

struct MaskCase {
  const char* label;
  std::vector<Env> env;
  int modeDef;
  int mask;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the type.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class KelM2TuvVarsMask : public testing::TestWithParam<MaskCase> {};

// A positive KelM2TuvTraceMode adds its bits to the default mask, a negative one replaces the mask
// by its magnitude, and the dumper switch adds 8. So 1 with the dumper gives 196 + 1 + 8 = 205,
// and -3 with it gives 3 + 8 = 11. The value -1000 is a case of its own and gives 31.
TEST_P(KelM2TuvVarsMask, TheTraceModeMaskComesFromTheTraceSwitches) {
  SetEnv(GetParam().env);
  KelM2TuvVars::CreateVars();
  EXPECT_EQ(KelM2TuvVars::KelM2TuvTraceModeDef, GetParam().modeDef);
  EXPECT_EQ(KelM2TuvTraceModeDefGet(), GetParam().modeDef);
  EXPECT_EQ(KelM2TuvTraceModeGet(), GetParam().mask);
  // The two flags follow bits 128 and 64 of the mask in force: 196 = 128 + 64 + 4 sets both, 35 =
  // 32 + 2 + 1 neither.
  EXPECT_EQ(KelXlatorTraceModeNOREFget(), (GetParam().mask & 128) != 0);
  EXPECT_EQ(KelXlatorTraceModeNOADRget(), (GetParam().mask & 64) != 0);
}

// The most negative int has no positive counterpart in 32 bits, so it cannot simply be negated; 0
// is expected for it. Labels become test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, KelM2TuvVarsMask,
    testing::Values(MaskCase{"NothingSet", {}, 196, 196},
                    MaskCase{"MinusThousand", {{"KelM2TuvTraceMode", "-1000"}}, 196, 31},
                    MaskCase{"MinusTwelve", {{"KelM2TuvTraceMode", "-12"}}, 196, 12},
                    MaskCase{"OneWithDumper", {{"KelM2TuvTraceMode", "1"}, {"KelM2TuvTraceDUMPER", "1"}}, 196, 205},
                    MaskCase{"NegativeWithDumper", {{"KelM2TuvTraceMode", "-3"}, {"KelM2TuvTraceDUMPER", "2"}}, 196, 11},
                    MaskCase{"DefinedDefault", {{"KelM2TuvTraceModeDef", "3"}, {"KelM2TuvTraceMode", "32"}}, 3, 35},
                    MaskCase{"MostNegative", {{"KelM2TuvTraceMode", "-2147483648"}}, 196, 0}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.label); });

struct DerivedCase {
  const char* label;
  std::vector<Env> env;
  const char* zc;  // null: not set
  int arealoop;
  int hiddenSeam;
};

void PrintTo(const DerivedCase& c, std::ostream* os) { *os << c.label; }

class KelM2TuvVarsDerived : public testing::TestWithParam<DerivedCase> {};

// A nonzero KelM2Tuvzed puts c and its number before the text, with a dot if there is text: 7 and
// a.b give c7.a.b. A text that starts with c7 already is left alone.
TEST_P(KelM2TuvVarsDerived, DerivedSwitches) {
  SetEnv(GetParam().env);
  KelM2TuvVars::CreateVars();
  if (GetParam().zc) {
    EXPECT_STREQ(KelM2TuvVars::KelM2Tuvzc, GetParam().zc);
  } else {
    EXPECT_EQ(KelM2TuvVars::KelM2Tuvzc, nullptr);
  }
  // KelM2TuvFIXELYSIUM at 1 overrides a given area loop of 5 with 2, and KelTopHiddenSeamCell at 1
  // turns a hidden seam of 0 into 1. Without them the given 5 and 3 stay.
  EXPECT_EQ(KelM2TuvVars::KelM2Tuvarealoop, GetParam().arealoop);
  EXPECT_EQ(KelM2TuvVars::KelM2TuvHIDDENSEAM, GetParam().hiddenSeam);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KelM2TuvVarsDerived,
    testing::Values(DerivedCase{"NothingSet", {}, nullptr, 0, 0},
                    DerivedCase{"ZedBeforeText", {{"KelM2Tuvzed", "7"}, {"KelM2Tuvzc", "a.b"}}, "c7.a.b", 0, 0},
                    DerivedCase{"ZedAlone", {{"KelM2Tuvzed", "7"}}, "c7", 0, 0},
                    DerivedCase{"ZedBeforeEmptyText", {{"KelM2Tuvzed", "7"}, {"KelM2Tuvzc", ""}}, "c7", 0, 0},
                    DerivedCase{"ZedAlreadyThere", {{"KelM2Tuvzed", "7"}, {"KelM2Tuvzc", "c7.x"}}, "c7.x", 0, 0},
                    DerivedCase{"ZedZero", {{"KelM2Tuvzed", "0"}, {"KelM2Tuvzc", "t2"}}, "t2", 0, 0},
                    DerivedCase{"FixElysium", {{"KelM2TuvFIXELYSIUM", "1"}, {"KelM2Tuvarealoop", "5"}}, nullptr, 2, 0},
                    DerivedCase{"AreaLoopAlone", {{"KelM2Tuvarealoop", "5"}}, nullptr, 5, 0},
                    DerivedCase{"HiddenSeamCell", {{"KelTopHiddenSeamCell", "1"}, {"KelM2TuvHIDDENSEAM", "0"}}, nullptr, 0, 1},
                    DerivedCase{"HiddenSeamAlone", {{"KelM2TuvHIDDENSEAM", "3"}}, nullptr, 0, 3}),
    [](const testing::TestParamInfo<DerivedCase>& info) { return std::string(info.param.label); });

TEST(KelM2TuvVars, ComputedValues) {
  SetEnv({{"KelM2TuvExoticManagerUG", "1"}, {"KelDXSplitSurf", "2"}});
  KelM2TuvVars::CreateVars();
  EXPECT_EQ(KelM2TuvVars::GetDXSplitSurf(), 1);
  EXPECT_EQ(KelM2TuvVars::GetExoticManager(), 1);
  EXPECT_EQ(KelM2TuvVars::GetGeometryOnly(), 0);
  EXPECT_EQ(KelM2TuvVars::GetLMFMigrateDoneValue(), 0);
  KelM2TuvVars::KelM2TuvGeometryOnly = 1;  // as the mode "GeometryOnly" does
  // Passing false puts the computed values back to 0, even the member set to 1 just above. Passing
  // true computes them again, so the exotic manager returns to 1.
  Get_KelM2TuvVars()->AddComputedVars(false);
  EXPECT_EQ(KelM2TuvVars::GetGeometryOnly(), 0);
  EXPECT_EQ(KelM2TuvVars::GetExoticManager(), 0);
  Get_KelM2TuvVars()->AddComputedVars(true);
  EXPECT_EQ(KelM2TuvVars::GetExoticManager(), 1);
}

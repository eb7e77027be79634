/*
 * Checks the text that KelM2TuvSwitchDump writes about the switches and recorded modes, the
 * channel it chooses, and how KelM2TuvModeKeywords records keywords and assigns their variables.
 * The tests set switches first and make a Captured afterwards, because the channels are made from
 * the switches in force at that moment. An active main channel receives the full dump; with a
 * quiet one, the error channel receives a dump only if a switch differs from its standard value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KelM2TuvModeKeywords.h"
#include "KelM2TuvSwitchDump.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelXlatorVars.h"

namespace {

// Channels made from the switches in force, their output captured.
struct Captured {
  std::string out;
  std::string err;
  Captured() {
    KelMathDebug::SetActive(true);
    KelM2TuvTraceChannels::TracesInit();
    // The channels receive the addresses of out and err, so this must follow TracesInit, and a
    // Captured must stay in place while anything is traced.
    KelM2TuvTraceChannels::GetTrace()->GetSysTrace()->SetCapture(&out);
    KelM2TuvTraceChannels::GetErrorTrace()->GetSysTrace()->SetCapture(&err);
  }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(KelM2TuvSwitchDump, TheDumpGoesToTheMainChannel) {
  // The environment is set before CreateVars, which takes the switch values from it; a later
  // change would not reach the dump.
  setenv("KelM2TuvTracesActive", "1", 1);
  setenv("KelM2TuvHPatch", "4", 1);
  KelM2TuvVars::CreateVars();
  Captured captured;
  KelM2TuvModeKeywords modes;
  int geometryOnly = 0;
  modes.UpdateMode1("GeometryOnly", "KelM2TuvGeometryOnly", geometryOnly, 1);
  modes.UpdateMode1("IGES143", "KelM2TuvExoticManager", geometryOnly, 1);
  // The two UpdateMode1 calls trace lines of their own, which would come before the opening line
  // expected below.
  captured.out.clear();
  KelM2TuvSwitchDump::DumpM2TuvVars(modes);
  const std::string& out = captured.out;
  // rfind with position 0 can match only at the start, so this tests how the text begins.
  EXPECT_EQ(out.rfind("____KelM2TuvEngine::DumpM2TuvVars {\n____KelM2TuvVars::MTraceEnvs {\n", 0), 0u);
  EXPECT_TRUE(Has(out, "\n- : KelM2TuvVars::KelM2TuvTracesActive = 1 : NOT_STANDARD\n"));
  EXPECT_TRUE(Has(out, "\nA : KelM2TuvVars::KelM2TuvHPatch = 4 : NOT_STANDARD\n"));
  EXPECT_TRUE(Has(out, "\nA : KelM2TuvVars::KelM2TuvSELKEY = (null)\n"));
  EXPECT_TRUE(Has(out, "\nA : KelM2TuvVars::KelM2TuvLMFMigrateDoneValue = 0\n____KelM2TuvVars::MTraceEnvs }\n"));
  // The bracket shows the value in binary: 196 = 128 + 64 + 4 gives 11000100.
  EXPECT_TRUE(Has(out, "\nM2TuvTRACEMODE : 196 : [11000100] : KelM2TuvTraceModeDef : expanded [\n"));
  EXPECT_TRUE(Has(out, "\nM2TuvTRACEMODE :   0 : [00000000] : KelM2TuvTraceMode : expanded ]\n"));
  EXPECT_TRUE(Has(out, "\nM2TuvTRACEMODE : 196 : [11000100] : KelM2TuvTraceModeCur : expanded ]\n"));
  const std::string tail =
      "MODEMMM : nmode : 2\n"
      "MODEMMM : mode [1] : \"GeometryOnly\"\n"
      "MODEMMM : mode [2] : \"IGES143\"\n"
      "____KelM2TuvEngine::DumpM2TuvVars }\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(captured.err, "");

  captured.out.clear();
  // This variant writes the same switch section but without the engine's opening and closing
  // lines.
  KelM2TuvSwitchDump::DumpM2TuvVars_with_arg(Get_KelM2TuvVars(), &modes);
  EXPECT_EQ(captured.out.rfind("____KelM2TuvVars::MTraceEnvs {\n", 0), 0u);
  EXPECT_FALSE(Has(captured.out, "DumpM2TuvVars"));
  // One comparison covers three silent calls: null modes, null switches, and the plain dump after
  // DeleteVars. A line from any of them makes the final check fail.
  captured.out.clear();
  KelM2TuvSwitchDump::DumpM2TuvVars_with_arg(Get_KelM2TuvVars(), nullptr);
  KelM2TuvSwitchDump::DumpM2TuvVars_with_arg(nullptr, &modes);
  KelM2TuvVars::DeleteVars();
  KelM2TuvSwitchDump::DumpM2TuvVars(modes);
  EXPECT_EQ(captured.out, "");
}

TEST(KelM2TuvSwitchDump, WithAQuietMainChannelOnlyNonStandardSwitchesReachTheErrorChannel) {
  KelM2TuvVars::CreateVars();
  Captured captured;
  KelM2TuvModeKeywords modes;
  KelM2TuvSwitchDump::DumpM2TuvVars(modes);
  EXPECT_EQ(captured.out + captured.err, "");
  // Changed after the channels were made: the dump looks at the switch when it runs, and this
  // single departure is enough to make it write.
  KelM2TuvVars::KelM2TuvHPatch = 9;
  KelM2TuvSwitchDump::DumpM2TuvVars(modes);
  EXPECT_EQ(captured.out, "");
  EXPECT_TRUE(Has(captured.err, "\nA : KelM2TuvVars::KelM2TuvHPatch = 9 : NOT_STANDARD\n"));
  EXPECT_TRUE(Has(captured.err, "MODEMMM : nmode : 0\n____KelM2TuvEngine::DumpM2TuvVars }\n"));
}

TEST(KelM2TuvSwitchDump, TranslatorSwitches) {
  KelM2TuvVars::KelM2TuvTracesActive = 1;
  Captured captured;
  // Before KelXlatorVars::CreateVars there is nothing to dump, so not even the framing lines
  // appear.
  KelM2TuvSwitchDump::DumpXlatVars();
  EXPECT_EQ(captured.out, "");
  KelXlatorVars::CreateVars();
  KelM2TuvSwitchDump::DumpXlatVars();
  EXPECT_EQ(captured.out,
            "____KelM2TuvEngine::DumpXlatVars() {\n"
            "____KelXlatorVars::XTraceEnvs {\n"
            "____KelXlatorVars::XTraceEnvs }\n"
            "____KelM2TuvEngine::DumpXlatVars() }\n");
  KelXlatorVars::DeleteVars();
}

TEST(KelM2TuvModeKeywords, AKeywordIsRecordedOnceAndAssignedEachTime) {
  KelM2TuvVars::KelM2TuvTracesActive = 1;
  Captured captured;
  KelM2TuvModeKeywords modes;
  int var = 0;
  modes.UpdateMode1("LMFMigrateDone", "KelM2TuvLMFMigrateDoneValue", var, 1);
  // Changed between the calls so that the second one must assign 1 again although the keyword is
  // already recorded.
  var = 5;
  modes.UpdateMode2("LMFMigrateDone", "KelM2TuvLMFMigrateDoneValue", var, 1);
  EXPECT_EQ(var, 1);
  // A null keyword is ignored altogether: 7 is not assigned, nothing is recorded and no line is
  // traced.
  modes.UpdateMode1(nullptr, "x", var, 7);
  EXPECT_EQ(var, 1);
  // A null variable name affects the trace alone: the keyword is recorded and 3 assigned, but the
  // line shrinks to " : mode_activated".
  modes.UpdateMode1("GeometryOnly", nullptr, var, 3);
  EXPECT_EQ(var, 3);
  ASSERT_EQ(modes.Count(), 2);
  EXPECT_EQ(modes.Get(1).Str(), "LMFMigrateDone");
  EXPECT_EQ(modes.Get(2).Str(), "GeometryOnly");
  // UpdateMode2 first traces the value it finds, 5, and then the same assignment line as
  // UpdateMode1, here ending in "(already_activated)".
  EXPECT_EQ(captured.out,
            "MODEMMM : KelM2TuvEngine::UpdateMode1 : mode         LMFMigrateDone : assign : "
            "KelM2TuvLMFMigrateDoneValue = 1 : add_mode         LMFMigrateDone : mode_activated\n"
            "MODEMMM : KelM2TuvEngine::UpdateMode2 : mode         LMFMigrateDone : before : "
            "KelM2TuvLMFMigrateDoneValue = 5\n"
            "MODEMMM : KelM2TuvEngine::UpdateMode1 : mode         LMFMigrateDone : assign : "
            "KelM2TuvLMFMigrateDoneValue = 1 : add_mode         LMFMigrateDone : (already_activated)\n"
            " : mode_activated\n");
}

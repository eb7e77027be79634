/*
 * Checks how the trace switches in KelM2TuvVars decide the main and the error channel. TracesInit
 * reads the switches and makes the channels, and the getters then give access to their file names,
 * activation and type. Since the switches are read at that call, each case sets them first and
 * fetches the channels afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvVars.h"

// The trace switches are plain variables: each case sets them as the switch table would
// have read them, then makes the channels anew.
TEST(KelM2TuvTraceChannels, LayoutsAndFileNames) {
  struct Case {
    // Turned into a file name by adding only what it lacks. "report" gives FIreportOUT.TXT,
    // "runOut" keeps its ending and gives FIrunOut.TXT, and "fix" still gets the prefix because
    // "fi" is not "FI". In "../../etc/x" each ".." and each "/" becomes one underscore, which
    // gives ____etc_x.
    const char* traceName;
    // 0 and the unknown 7 give console channels, 1 and 3 two files, 2 and 4 one channel for both
    // uses. 1 differs from 3 in that its files start inactive.
    int layout;
    // Names the file in layout 4 when no trace name is set; a trace name wins over it, and an
    // empty one counts as unset.
    const char* logName;
    int level;
    const char* outFile;  // "" for a console channel
    const char* errFile;  // null: the main channel itself
    int outActivation, outType, errActivation, errType;
  };
  const Case cases[] = {
      {nullptr, 0, nullptr, 0, "", "", 0, 2, 1, 2},
      {nullptr, 0, nullptr, 5, "", "", 1, 1, 1, 2},
      {nullptr, 7, nullptr, 5, "", "", 1, 1, 1, 2},
      {nullptr, 1, nullptr, 0, "FICM2TuvOUT.TXT", "FICM2TuvERR.TXT", 0, 3, 0, 3},
      {nullptr, 3, nullptr, 0, "FICM2TuvOUT.TXT", "FICM2TuvERR.TXT", 1, 3, 1, 3},
      {"report", 3, nullptr, 0, "FIreportOUT.TXT", "FIreportERR.TXT", 1, 3, 1, 3},
      {"FIrun.txt", 3, nullptr, 0, "FIrun.txtOUT", "FIrun.txtERR", 1, 3, 1, 3},
      {"report", 2, nullptr, 0, "FIreportOUTERR.TXT", nullptr, 1, 3, 1, 3},
      {"runOut", 3, nullptr, 0, "FIrunOut.TXT", "FIrunOutERR.TXT", 1, 3, 1, 3},
      {"F", 3, nullptr, 0, "FIFOUT.TXT", "FIFERR.TXT", 1, 3, 1, 3},
      {"fix", 3, nullptr, 0, "FIfixOUT.TXT", "FIfixERR.TXT", 1, 3, 1, 3},
      {"../../etc/x", 3, nullptr, 0, "FI____etc_xOUT.TXT", "FI____etc_xERR.TXT", 1, 3, 1, 3},
      {nullptr, 4, "job7", 0, "job7_M2Tuv.traces", nullptr, 1, 4, 1, 4},
      {"run", 4, "job7", 0, "run_M2Tuv.traces", nullptr, 1, 4, 1, 4},
      {"run_m2tuv.TRACES", 4, nullptr, 0, "run_m2tuv.TRACES", nullptr, 1, 4, 1, 4},
      {nullptr, 4, "", 0, "FICM2TuvOUT.TXT", nullptr, 1, 4, 1, 4},
  };
  for (const Case& c : cases) {
    std::string label = std::string(c.traceName ? c.traceName : "(unset)") + " layout " + std::to_string(c.layout);
    KelM2TuvVars::KelM2TuvTraceName = c.traceName;
    KelM2TuvVars::KelM2TuvTracesInFile = c.layout;
    KelM2TuvVars::TSU_LOG_NAME = c.logName;
    KelM2TuvVars::KelM2TuvTracesActive = c.level;
    EXPECT_EQ(KelM2TuvTraceChannels::TracesInit(), 1);
    // Fetched again in each pass, as the pointers of the pass before belong to channels that have
    // been replaced.
    KelM2TuvTrace* out = KelM2TuvTraceChannels::GetTrace();
    KelM2TuvTrace* err = KelM2TuvTraceChannels::GetErrorTrace();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(out->GetStrBasNam().Str(), c.outFile) << label;
    EXPECT_EQ(out->GetActivation(), c.outActivation) << label;
    EXPECT_EQ(out->GetXltTrace()->GetType(), c.outType) << label;
    if (c.errFile) {
      EXPECT_NE(err, out) << label;
      EXPECT_EQ(err->GetStrBasNam().Str(), c.errFile) << label;
      EXPECT_EQ(err->GetActivation(), c.errActivation) << label;
      EXPECT_EQ(err->GetXltTrace()->GetType(), c.errType) << label;
    } else {
      EXPECT_EQ(err, out) << label;
    }
  }
  // The last row left one channel behind both getters, so this also covers deleting a shared
  // channel.
  EXPECT_EQ(KelM2TuvTraceChannels::DeleteTraces(), 0);
  EXPECT_EQ(KelM2TuvTraceChannels::GetTrace(), nullptr);
  EXPECT_EQ(KelM2TuvTraceChannels::GetErrorTrace(), nullptr);
}

TEST(KelM2TuvTraceChannels, NamesAndCategories) {
  // The dumper switch alone must activate the main channel. That shows only from a start with
  // console layout and level 0, since a level of 5 would activate it as well.
  KelM2TuvVars::KelM2TuvTraceDUMPER = 1;
  KelM2TuvTraceChannels::TracesInit();
  EXPECT_STREQ(KelM2TuvTraceChannels::GetTrace()->GetXltTrace()->GetName(), "M2ToTuv");
  EXPECT_STREQ(KelM2TuvTraceChannels::GetTrace()->GetXltTrace()->GetCategory(), "Interoperability");
  EXPECT_EQ(KelM2TuvTraceChannels::GetTrace()->GetActivation(), 1);
  EXPECT_STREQ(KelM2TuvTraceChannels::GetErrorTrace()->GetXltTrace()->GetName(), "M2ToTuvError");
  EXPECT_STREQ(KelM2TuvTraceChannels::GetErrorTrace()->GetXltTrace()->GetCategory(), "Interoperability errors");
  // Cleared first, so that the activation checked below can come from the store switch alone.
  KelM2TuvVars::KelM2TuvTraceDUMPER = 0;
  KelM2TuvVars::KelM2TuvTraceSTORE = 1;
  KelM2TuvTraceChannels::TracesInit();
  EXPECT_EQ(KelM2TuvTraceChannels::GetTrace()->GetActivation(), 1);
}

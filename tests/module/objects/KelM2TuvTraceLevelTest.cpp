/*
 * Checks the queries that tell the code how much to trace. An answer needs debug mode, an existing
 * and active main channel and a high enough level; the dumper query also looks at a switch and a
 * mask bit. The channels are made once per test, while level, switch and mask are read afresh at
 * each query.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"

TEST(KelM2TuvTraceLevel, QueriesFollowTheLevelInDebugMode) {
  KelMathDebug::SetActive(true);
  KelM2TuvVars::KelM2TuvTracesActive = 1;  // makes the main channel active
  KelM2TuvTraceChannels::TracesInit();
  struct Case { int level; int dumper; int mask; int traceLevel; bool level2; int replay; bool method; bool dumperOn; };
  // The method trace starts at level 10 (9 is still off) and replay answers 300 at level 300 but 0
  // at 200. Dumping needs a level above 0 plus the switch or mask bit 8, and at 200 it is on
  // without either.
  const Case cases[] = {
      {0, 1, 8, 0, false, 0, false, false},
      {1, 0, 0, 1, false, 0, false, false},
      {1, 0, 8, 1, false, 0, false, true},
      {1, 1, 0, 1, false, 0, false, true},
      {2, 0, 0, 2, true, 0, false, false},
      {9, 0, 0, 9, true, 0, false, false},
      {10, 0, 0, 10, true, 0, true, false},
      {200, 0, 0, 200, true, 0, true, true},
      {300, 0, 0, 300, true, 300, true, true},
  };
  for (const Case& c : cases) {
    KelM2TuvVars::KelM2TuvTracesActive = c.level;
    KelM2TuvVars::KelM2TuvTraceDUMPER = c.dumper;
    KelM2TuvTraceModeSetMask(c.mask);
    EXPECT_EQ(GetTraceLevel(), c.traceLevel) << c.level;
    EXPECT_EQ(IsTraceLevel2(), c.level2) << c.level;
    EXPECT_EQ(GetReplayTraceLevel(), c.replay) << c.level;
    EXPECT_EQ(IsMethodTraceActive(), c.method) << c.level;
    EXPECT_EQ(IsDumperTraceActive(), c.dumperOn) << c.level;
    // Holds at level 0 too: the error trace does not depend on the level.
    EXPECT_TRUE(IsErrTraceActive());
    EXPECT_EQ(GetActiveXlatorTrace(), KelM2TuvTraceChannels::GetTrace()->GetXltTrace());
  }
  // Silencing the channel must outweigh even level 300.
  KelM2TuvTraceChannels::GetTrace()->SetActive(0);
  KelM2TuvVars::KelM2TuvTracesActive = 300;
  EXPECT_EQ(GetTraceLevel(), 0);
  EXPECT_EQ(GetActiveXlatorTrace(), nullptr);
}

TEST(KelM2TuvTraceLevel, WithoutDebugModeQueriesAnswerNothingButChannelsStillPrint) {
  KelMathDebug::SetActive(false);
  KelM2TuvVars::KelM2TuvTracesActive = 300;
  KelM2TuvVars::KelM2TuvTraceDUMPER = 1;
  KelM2TuvTraceChannels::TracesInit();
  KelM2TuvTrace* main = KelM2TuvTraceChannels::GetTrace();
  // Lifts the need for debug mode from the host trace only. The channel can then print, while the
  // queries below still answer off.
  main->GetXltTrace()->SetDebugModeRequired(false);
  KelM2TuvTraceChannels::GetErrorTrace()->GetXltTrace()->SetDebugModeRequired(false);
  std::string out;
  main->GetSysTrace()->SetCapture(&out);
  EXPECT_EQ(GetTraceLevel(), 0);
  EXPECT_FALSE(IsTraceLevel2());
  EXPECT_EQ(GetReplayTraceLevel(), 0);
  EXPECT_FALSE(IsMethodTraceActive());
  EXPECT_FALSE(IsDumperTraceActive());
  EXPECT_FALSE(IsErrTraceActive());
  EXPECT_EQ(GetActiveXlatorTrace(), nullptr);
  EXPECT_TRUE(main->IsActive());
  EXPECT_EQ(main->PrintCString("still printed\n"), 14);
  EXPECT_EQ(out, "still printed\n");
}

// Makes no channels itself, so it needs a start where none exist. Debug mode and level 300 are
// then not enough for an answer.
TEST(KelM2TuvTraceLevel, NoChannelsNoLevel) {
  KelMathDebug::SetActive(true);
  KelM2TuvVars::KelM2TuvTracesActive = 300;
  EXPECT_EQ(GetTraceLevel(), 0);
  EXPECT_FALSE(IsErrTraceActive());
  EXPECT_FALSE(IsMethodTraceActive());
}

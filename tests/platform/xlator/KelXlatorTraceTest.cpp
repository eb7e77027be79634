/*
 * Checks when a trace prints and where its text goes. Activation and, if required, debug mode must
 * both hold; otherwise printing answers 0 and writes nothing. A capture string stands in for the
 * output in the first test, while the file tests read real files in the debug directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KelMathDebug.h"
#include "KelTestTextFile.h"
#include "KelXlatorDebugDir.h"
#include "KelXlatorTrace.h"

TEST(KelXlatorTrace, PrintsOnlyWhileActivatedAndInDebugMode) {
  struct Case { int activation; bool debug; bool required; bool prints; };
  // Activation counts as on for a negative number too, as the row with -3 shows. Debug mode
  // matters only where it is required: the fourth row prints without it.
  const Case cases[] = {
      {1, true, true, true},   {1, false, true, false}, {0, true, true, false},
      {1, false, false, true}, {0, false, false, false}, {-3, true, true, true},
  };
  for (const Case& c : cases) {
    KelMathDebug::SetActive(c.debug);
    KelXlatorTrace trace(c.activation, KelXlatorTraceTypeOut, "T");
    trace.SetDebugModeRequired(c.required);
    std::string captured;
    trace.GetSysTrace()->SetCapture(&captured);
    EXPECT_EQ(trace.IsActive(), c.prints);
    EXPECT_EQ(trace.PrintCString("line\n"), c.prints ? 5 : 0);
    EXPECT_EQ(captured, c.prints ? "line\n" : "");
  }
}

TEST(KelXlatorTrace, AFileTraceWritesUnderTheDebugDirectory) {
  KelMathDebug::SetActive(true);
  std::string dir = KelXlatorDebugDir::GetDirectory();
  std::remove((dir + "/__FIrunOUT.TXT").c_str());
  {
    KelXlatorTrace trace("M2ToTuv", "Interoperability", 1, KelXlatorTraceTypeFile, "../FIrunOUT.TXT");
    EXPECT_STREQ(trace.GetName(), "M2ToTuv");
    EXPECT_STREQ(trace.GetCategory(), "Interoperability");
    EXPECT_EQ(trace.GetBaseFileName().Str(), "__FIrunOUT.TXT");
    EXPECT_EQ(trace.GetFullFileName().Str(), dir + "/__FIrunOUT.TXT");
    EXPECT_EQ(trace.PrintCString("a"), 1);
    EXPECT_EQ(trace.PrintCString("b\n"), 2);
    // Read while the trace still exists, so printed text must reach the file without waiting for
    // the trace to end.
    EXPECT_EQ(KelTestReadTextFile(dir + "/__FIrunOUT.TXT"), "ab\n");
  }
  // A file trace starts its file anew; a log keeps what was there.
  for (KelXlatorTraceType type : {KelXlatorTraceTypeFile, KelXlatorTraceTypeLog}) {
    KelXlatorTrace trace(nullptr, nullptr, 1, type, "__FIrunOUT.TXT");
    trace.PrintCString("c\n");
  }
  EXPECT_EQ(KelTestReadTextFile(dir + "/__FIrunOUT.TXT"), "c\nc\n");
}

TEST(KelXlatorTrace, AnInactiveFileTraceLeavesNoFile) {
  KelMathDebug::SetActive(true);
  std::string path = KelXlatorDebugDir::PathOf("silent.TXT");
  // A file left by an earlier run would make the last check fail.
  std::remove(path.c_str());
  {
    KelXlatorTrace trace("M2ToTuvError", "Interoperability errors", 0, KelXlatorTraceTypeFile, "silent.TXT");
    EXPECT_EQ(trace.PrintCString("x"), 0);
  }
  EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);
}

// The third argument is here a name and not a file name, so both file names stay empty.
TEST(KelXlatorTrace, WithoutFileThereAreNoFileNames) {
  KelXlatorTrace trace(1, KelXlatorTraceTypeErr, "M2ToTuvError");
  EXPECT_TRUE(trace.GetBaseFileName().IsEmpty());
  EXPECT_TRUE(trace.GetFullFileName().IsEmpty());
  EXPECT_EQ(trace.GetType(), KelXlatorTraceTypeErr);
  EXPECT_TRUE(trace.GetSysTrace()->GetFullPath().empty());
}

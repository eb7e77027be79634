/*
 * Checks a single trace channel, which wraps a host trace and has an activation of its own. Text
 * gets through only when both are active, and the file names are those of the host trace.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvTrace.h"
#include "KelMathDebug.h"

TEST(KelM2TuvTrace, ActivationZeroSilencesAnActiveHostTrace) {
  KelMathDebug::SetActive(true);
  KelM2TuvTrace channel(0, KelXlatorTraceTypeOut, "M2ToTuv");
  std::string captured;
  channel.GetSysTrace()->SetCapture(&captured);
  // Switches on the host trace alone, so that the silence below can only come from the channel's
  // own activation.
  channel.GetXltTrace()->SetActivation(1);
  ASSERT_TRUE(channel.GetXltTrace()->IsActive());
  EXPECT_FALSE(channel.IsActive());
  EXPECT_EQ(channel.PrintCString("hidden"), 0);
  channel.SetActive(1);
  EXPECT_TRUE(channel.IsActive());
  // The answer is the number of characters printed, newline included; a silenced print answers 0.
  EXPECT_EQ(channel.PrintCUS(KelUnicodeString("shown\n")), 6);
  EXPECT_EQ(captured, "shown\n");
}

TEST(KelM2TuvTrace, AnInactiveHostTraceSilencesTheChannel) {
  KelMathDebug::SetActive(false);
  KelM2TuvTrace channel(1, KelXlatorTraceTypeOut, "M2ToTuv");
  std::string captured;
  channel.GetSysTrace()->SetCapture(&captured);
  EXPECT_FALSE(channel.IsActive());
  EXPECT_EQ(channel.PrintCString("x"), 0);
  EXPECT_EQ(captured, "");
}

TEST(KelM2TuvTrace, FileNamesComeFromTheHostTrace) {
  KelM2TuvTrace file("M2ToTuv", "Interoperability", 1, KelXlatorTraceTypeFile, "FICM2TuvOUT.TXT");
  EXPECT_EQ(file.GetStrBasNam().Str(), "FICM2TuvOUT.TXT");
  // Find gives -1 when nothing matches, so this asks for a directory in front of the name.
  EXPECT_NE(file.GetStrFulNam().Find("/FICM2TuvOUT.TXT"), -1);
  EXPECT_STREQ(file.GetXltTraceconst()->GetCategory(), "Interoperability");
  KelM2TuvTrace console(1, KelXlatorTraceTypeErr, "M2ToTuvError");
  EXPECT_TRUE(console.GetStrBasNam().IsEmpty());
}

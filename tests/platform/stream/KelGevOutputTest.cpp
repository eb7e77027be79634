/*
 * Checks where text written to a KelGevOutput ends up: in a buffer, on the standard output, in a
 * file or nowhere. The debug mode is shared state, so tests that depend on it set it themselves
 * before capturing. One further test covers the reference count and class names of
 * KelSoftwareConfiguration.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "KelGevOutput.h"
#include "KelMathDebug.h"
#include "KelSoftwareConfiguration.h"
#include "KelUnicodeString.h"

TEST(KelGevOutput, ABufferKeepsWhatIsWritten) {
  KelGevOutput buffer;
  // 4000000000 is above the largest 32-bit int, 2147483647, so it would come out negative if
  // written as a signed int.
  buffer << "RTE1_EXOTIC_" << 2 << '\t' << "MFAk" << -17 << " " << 0.25 << " " << 4000000000u << " "
         << KelUnicodeString("u") << "\n";
  EXPECT_EQ(buffer.GetText(), "RTE1_EXOTIC_2\tMFAk-17 0.25 4000000000 u\n");
  buffer.Clear();
  EXPECT_TRUE(buffer.GetText().empty());
}

TEST(KelGevOutput, TheStandardOutputPrintsOnlyInDebugMode) {
  KelMathDebug::SetActive(false);
  testing::internal::CaptureStdout();
  KelGevOutput::GetOut() << "silent\n";
  KelGevOutput::GetOut().Flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  KelMathDebug::SetActive(true);
  testing::internal::CaptureStdout();
  KelGevOutput::GetOut() << "pExplicitCheckOp is NULL" << "\n";
  KelGevOutput::GetOut().Flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "pExplicitCheckOp is NULL\n");
  EXPECT_TRUE(KelGevOutput::GetOut().GetText().empty());
  KelMathDebug::SetActive(false);
}

// The inner block destroys the output before the file is read, so its text has reached the disk.
TEST(KelGevOutput, AFileOutputWritesItsFile) {
  {
    KelGevOutput file("trace.txt");
    ASSERT_TRUE(file.IsOpen());
    file << "line " << 1 << "\n";
  }
  std::ifstream in("trace.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "line 1\n");

  KelGevOutput nowhere("no/such/folder/trace.txt");
  EXPECT_FALSE(nowhere.IsOpen());
  nowhere << "dropped";
}

// An append output adds to what an earlier output left; the null output drops everything,
// also in debug mode.
TEST(KelGevOutput, AnAppendOutputAddsToItsFile) {
  // A file left by an earlier run would otherwise add its lines to the expected two.
  std::remove("appended.txt");
  EXPECT_FALSE(KelGevOutput::FileExists("appended.txt"));
  EXPECT_FALSE(KelGevOutput::FileExists(""));
  for (int i = 1; i <= 2; ++i) {
    KelGevOutput file("appended.txt", KelGevOutput::Append);
    file << "line " << i << "\n";
  }
  EXPECT_TRUE(KelGevOutput::FileExists("appended.txt"));
  std::ifstream in("appended.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "line 1\nline 2\n");

  // With debug mode on, the standard output does print, so the silence below is due to the null
  // output.
  KelMathDebug::SetActive(true);
  testing::internal::CaptureStdout();
  KelGevOutput::GetNull() << "dropped" << 1 << "\n";
  KelGevOutput::GetNull().Flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(KelGevOutput::GetNull().GetText().empty());
}

TEST(KelSoftwareConfiguration, ANewConfigurationBelongsToItsCaller) {
  KelSoftwareConfiguration* configuration = KelCreateSoftwareConfiguration();
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(configuration->GetRefCount(), 1);
  EXPECT_TRUE(configuration->IsAKindOf("KelBaseUnknown"));
  EXPECT_STREQ(configuration->ClassName(), "KelSoftwareConfiguration");
  // The caller holds the one reference, so this releases the object and the pointer must not be
  // used again.
  EXPECT_EQ(configuration->Release(), 0);
}

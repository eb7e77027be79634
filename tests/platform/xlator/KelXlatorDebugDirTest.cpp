/*
 * Checks how a file name is cleaned and then joined to the directory that an environment variable
 * gives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KelXlatorDebugDir.h"

// A ".." and a separator each become one '_', while a single dot stays: "../../etc/passwd" gets
// four before "etc", and "..." becomes "_.".
TEST(KelXlatorDebugDir, NamesAreCleanedOfSeparatorsAndParentSteps) {
  struct Case { const char* name; const char* cleaned; };
  const Case cases[] = {
      {"FICM2TuvOUT.TXT", "FICM2TuvOUT.TXT"},
      {"../../etc/passwd", "____etc_passwd"},
      {"/tmp/x", "_tmp_x"},
      {"a\\b", "a_b"},
      {"...", "_."},
      {"job7_M2Tuv.traces", "job7_M2Tuv.traces"},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KelXlatorDebugDir::CleanFileName(c.name), c.cleaned) << (c.name ? c.name : "(null)");
}

TEST(KelXlatorDebugDir, PathsLieInTheDebugDirectory) {
  setenv(KelXlatorDebugDir::EnvironmentName, "/some/dir", 1);
  EXPECT_EQ(KelXlatorDebugDir::PathOf("../up/name.txt"), "/some/dir/__up_name.txt");
  setenv(KelXlatorDebugDir::EnvironmentName, "/some/dir/", 1);
  EXPECT_EQ(KelXlatorDebugDir::PathOf("n"), "/some/dir/n");
  // An empty name gives an empty path, not the directory itself.
  EXPECT_EQ(KelXlatorDebugDir::PathOf(""), "");
  unsetenv(KelXlatorDebugDir::EnvironmentName);
  EXPECT_EQ(KelXlatorDebugDir::PathOf("n"), "./n");
}

/*
 * Checks a bounded formatter that answers with the number of characters really written, where the
 * standard snprintf would give the full length, 3000 in the first case.
 */
#include <gtest/gtest.h>

#include <string>

#include "XlatorVsnprintf.h"

TEST(XlatorVsnprintf, LongTextIsCutAtTheLineLength) {
  std::string longText(3000, 'x');
  char buffer[XlatorTraceLineBufferSize];
  EXPECT_EQ(XlatorSnprintf(buffer, sizeof buffer, "%s", longText.c_str()), XlatorTraceLineLength);
  EXPECT_EQ(std::string(buffer), longText.substr(0, 1999));
  EXPECT_EQ(XlatorSnprintf(buffer, sizeof buffer, "a%db", 12), 4);
  EXPECT_STREQ(buffer, "a12b");
}

TEST(XlatorVsnprintf, DegenerateArgumentsWriteNothing) {
  char buffer[4] = "zzz";
  EXPECT_EQ(XlatorSnprintf(buffer, sizeof buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "");
  // Puts the mark back, since the call before ended the text here; size 0 must leave it alone.
  buffer[0] = 'z';
  EXPECT_EQ(XlatorSnprintf(buffer, 0, "abc"), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(XlatorSnprintf(nullptr, 10, "abc"), 0);
  // One byte holds just the terminator.
  EXPECT_EQ(XlatorSnprintf(buffer, 1, "abc"), 0);
  EXPECT_STREQ(buffer, "");
}

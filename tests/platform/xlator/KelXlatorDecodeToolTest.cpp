#include <gtest/gtest.h>

#include "KelXlatorDecodeTool.h"

TEST(KelXlatorDecodeTool, Searches) {
  enum Search { K, I, N };
  struct Case { const char* selection; const char* type; Search search; int value; int answer; int nbItems; int position; };
  // A match answers with the item's rank from 1, no match with 0. In "MED(k-3)(i7) , MFA(k12)",
  // type MFA with K 12 fits the second item, so answer and position are both 2. A type left empty
  // on either side fits, and a direct match wins over a later ALL.
  const Case cases[] = {
      {nullptr, "MFA", K, 12, XLATORDECODEUNDEF, 0, 0},
      {"", "MFA", K, 12, XLATORDECODEUNDEF, 0, 0},
      {"MFA(k12)", "MFA", K, 12, 1, 1, 1},
      {"mfa(k12)", "MFA", K, 12, 1, 1, 1},
      {"MFA(k12)", "MED", K, 12, 0, 1, 0},
      {"MFA(k12)", "", K, 12, 1, 1, 1},
      {"(k12)", "MED", K, 12, 1, 1, 1},
      {"MFA(k12)", "MFA", I, 12, 0, 1, 0},
      {"MED(k-3)(i7) , MFA(k12)", "MFA", K, 12, 2, 2, 2},
      {"MED(k-3)(i7).MFA(k12)", "MED", I, 7, 1, 2, 1},
      {"MED(k-3)(i7).MFA(k12)", "MED", K, -3, 1, 2, 1},
      {"MFA(k12).1.2", "MFA", K, 12, 1, 3, 1},
      {"MFA(k1).2", "MFA", K, 2, 0, 2, 0},
      {"3.5", "", N, 5, 2, 2, 2},
      {"3.5", "", N, 4, 0, 2, 0},
      {"MFA(k5)", "", N, 5, 0, 1, 0},
      {"ALL", "MFA", K, 99, XLATORDECODEALL, 1, 1},
      {"MFA(k1).all", "", N, 99, XLATORDECODEALL, 2, 2},
      {"MFA(k12).ALL", "MFA", K, 12, 1, 2, 1},
      {"MFA(k1x).MFA(k.MFA(", "MFA", K, 1, 0, 3, 0},
      {"MFA(k99999999999)", "MFA", K, -1, 0, 1, 0},
      {"MFA(j12)", "MFA", K, 12, 0, 1, 0},
  };
  for (const Case& c : cases) {
    XlatorDecodeData data;
    // A junk count: rows that expect 0 items pass only if it is overwritten.
    data._nbItems = 77;
    Init_XlatorDecodeData(data);
    Set_XlatorDecodeData_StrType(data, c.type);
    int answer = c.search == K   ? KelXlatorDecodeTool::CStrFind_K(c.selection, c.value, data)
                 : c.search == I ? KelXlatorDecodeTool::CStrFind_I(c.selection, c.value, data)
                                 : KelXlatorDecodeTool::CStrFind_N(c.selection, c.value, data);
    const char* label = c.selection ? c.selection : "(null)";
    EXPECT_EQ(answer, c.answer) << label;
    EXPECT_EQ(data._nbItems, c.nbItems) << label;
    EXPECT_EQ(data._position, c.position) << label;
  }
}

TEST(KelXlatorDecodeTool, IntegerAfterPrefix) {
  // In "tx.t4" the first "t" has no number after it, so the search goes on and finds 4.
  const struct { const char* text; const char* prefix; bool found; int value; } cases[] = {
      {"t3.c2", "t", true, 3},  {"t3.c2", "c", true, 2},      {"c12", "c", true, 12},
      {"c3", "t", false, -7},   {"tx.t4", "t", true, 4},      {"t", "t", false, -7},
      {"t-2", "t", true, -2},   {"t99999999999", "t", false, -7}, {nullptr, "t", false, -7},
      {"t3", nullptr, false, -7}, {"", "t", false, -7},
  };
  for (const auto& c : cases) {
    // A failed reading must leave this value as it was.
    int value = -7;
    EXPECT_EQ(KelXlatorDecodeTool::CStrDecodeIntAfterPrefix(c.text, c.prefix, value), c.found)
        << (c.text ? c.text : "null") << " " << (c.prefix ? c.prefix : "null");
    EXPECT_EQ(value, c.value);
  }
}

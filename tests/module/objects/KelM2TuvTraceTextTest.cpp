/*
 * Checks the builders that append trace text for ids, keys, enumerated values and objects to a
 * string. Cases are tables of lambdas run by Check, which compares the added text and the count
 * answered; builders without an answer are wrapped in Counted. The id builders depend on the MOBID
 * bit of the trace mode as it stood at their first call, so a test sets the mask before it builds
 * any id and needs a process where none was built earlier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceText.h"
#include "KelXlatorDecodeTool.h"

namespace {

// Each builder appends to a text that already holds "x", so that the answer must count only
// what was added.
struct Case {
  const char* what;
  // Answers the number of characters added.
  std::function<int(KelUnicodeString&)> build;
  const char* added;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  KelUnicodeString text("x");
  const int count = c.build(text);
  EXPECT_EQ(text.Str(), std::string("x") + c.added);
  // strlen counts bytes, which equals the character count only as long as the expected texts are
  // plain ASCII.
  EXPECT_EQ(count, static_cast<int>(std::strlen(c.added)));
}

// For the builders that answer nothing: what they added, counted here.
std::function<int(KelUnicodeString&)> Counted(std::function<void(KelUnicodeString&)> build) {
  // Captured by value, since the returned function outlives the parameter and a reference to it
  // would dangle.
  return [build](KelUnicodeString& t) {
    const int before = t.GetLengthInChar();
    build(t);
    return t.GetLengthInChar() - before;
  };
}

// Used for keys too wide for 32 bits.
const uint64_t two32 = uint64_t(1) << 32;

TEST(KelM2TuvTraceText, ValueBuildersBetweenPrefixAndSuffix) {
  // Keys show only their low 32 bits, read as signed: 2^32 + 1 gives k1, 2^32 - 1 gives k-1 and
  // 2^31 gives k-2147483648. Values out of range differ by builder: a side letter or position adds
  // nothing between prefix and suffix, an extremity or stream type adds an error text, and a
  // decode value without a name is printed as a number.
  const Case cases[] = {
      {"named", [](KelUnicodeString& t) { return AddStrIdentNamed("MFA", 12, t, "<", ">"); }, "<(iMFA12)>"},
      {"unnamed", [](KelUnicodeString& t) { return AddStrIdentNamed(nullptr, -3, t, nullptr, nullptr); }, "(i-3)"},
      {"und", [](KelUnicodeString& t) { return AddStrExtremity(-1, t, nullptr, nullptr); }, "Und"},
      {"sta", [](KelUnicodeString& t) { return AddStrExtremity(0, t, "[", "]"); }, "[Sta]"},
      {"end", [](KelUnicodeString& t) { return AddStrExtremity(1, t, nullptr, nullptr); }, "End"},
      {"unk", [](KelUnicodeString& t) { return AddStrExtremity(10, t, nullptr, nullptr); }, "Unk"},
      {"bad extremity", [](KelUnicodeString& t) { return AddStrExtremity(2, t, "[", "]"); },
       "[KelM2TuvExtremity ERROR]"},
      {"key", [](KelUnicodeString& t) { return AddStrKey(12, t, " ", nullptr); }, " (k12)"},
      {"2^32+1", [](KelUnicodeString& t) { return AddStrKey(two32 + 1, t, nullptr, nullptr); }, "(k1)"},
      {"2^32-1", [](KelUnicodeString& t) { return AddStrKey(two32 - 1, t, nullptr, nullptr); }, "(k-1)"},
      {"2^31", [](KelUnicodeString& t) { return AddStrKey(two32 / 2, t, nullptr, nullptr); }, "(k-2147483648)"},
      {"all bits", [](KelUnicodeString& t) { return AddStrKey(UINT64_MAX, t, nullptr, nullptr); }, "(k-1)"},
      {"side D", [](KelUnicodeString& t) { return AddStrSideLetter(0, t, nullptr, nullptr); }, "D"},
      {"side R", [](KelUnicodeString& t) { return AddStrSideLetter(1, t, nullptr, nullptr); }, "R"},
      {"side U", [](KelUnicodeString& t) { return AddStrSideLetter(2, t, nullptr, nullptr); }, "U"},
      {"side L", [](KelUnicodeString& t) { return AddStrSideLetter(3, t, nullptr, nullptr); }, "L"},
      {"side I", [](KelUnicodeString& t) { return AddStrSideLetter(4, t, nullptr, nullptr); }, "I"},
      {"side ?", [](KelUnicodeString& t) { return AddStrSideLetter(5, t, nullptr, nullptr); }, "?"},
      {"side 6", [](KelUnicodeString& t) { return AddStrSideLetter(6, t, "<", ">"); }, "<>"},
      {"side -1", [](KelUnicodeString& t) { return AddStrSideLetter(-1, t, "<", ">"); }, "<>"},
      {"undefined", [](KelUnicodeString& t) { return AddStrPositionType(0, t, nullptr, nullptr); }, "UNDEFINED"},
      {"onborder", [](KelUnicodeString& t) { return AddStrPositionType(2, t, nullptr, nullptr); }, "ONBORDER"},
      {"overflowout", [](KelUnicodeString& t) { return AddStrPositionType(5, t, nullptr, nullptr); }, "OVERFLOWOUT"},
      {"error", [](KelUnicodeString& t) { return AddStrPositionType(7, t, nullptr, nullptr); }, "ERROR"},
      {"position 8", [](KelUnicodeString& t) { return AddStrPositionType(8, t, "<", ">"); }, "<>"},
      {"position -1", [](KelUnicodeString& t) { return AddStrPositionType(-1, t, "<", ">"); }, "<>"},
      {"follow", [](KelUnicodeString& t) { return AddStrStreamType(2, t, nullptr, nullptr); }, "M2TuvStream_follow"},
      {"save", [](KelUnicodeString& t) { return AddStrStreamType(4, t, nullptr, nullptr); }, "M2TuvStream_save"},
      {"stats", [](KelUnicodeString& t) { return AddStrStreamType(8, t, nullptr, nullptr); }, "M2TuvStream_stats"},
      {"trace", [](KelUnicodeString& t) { return AddStrStreamType(16, t, nullptr, nullptr); }, "M2TuvStream_trace"},
      {"stream 1", [](KelUnicodeString& t) { return AddStrStreamType(1, t, nullptr, nullptr); },
       "_error_UNK_KelM2TuvStream_t_value = 1"},
      {"undef", [](KelUnicodeString& t) { return AddStrDecodeValue(-999999999, t, nullptr, nullptr); },
       "XLATORDECODEUNDEF"},
      {"all", [](KelUnicodeString& t) { return AddStrDecodeValue(-999999998, t, nullptr, nullptr); },
       "XLATORDECODEALL"},
      {"not in", [](KelUnicodeString& t) { return AddStrDecodeValue(0, t, nullptr, nullptr); }, "XLATORDECODENOTIN"},
      {"value", [](KelUnicodeString& t) { return AddStrDecodeValue(-7, t, "=", nullptr); }, "=_intval_ -7"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(KelM2TuvTraceText, MarksAndUpperCaseTokens) {
  // The separator is compared with what the decode tool answers, so its text can change without an
  // edit here. The token of a wide key loses its upper half as above: 2^32 + 5 becomes k5.
  const Case cases[] = {
      {"merror", Counted([](KelUnicodeString& t) { AddStrMerror(t); }), ": Merror"},
      {"merror if 1", Counted([](KelUnicodeString& t) { AddStrMerrorIf(t, 1); }), ": Merror"},
      {"merror if 0", Counted([](KelUnicodeString& t) { AddStrMerrorIf(t, 0); }), ""},
      {"separator", Counted([](KelUnicodeString& t) { AddStrTraceSeparator(t); }),
       KelXlatorDecodeTool::GetXlatorCStrTraceSeparator()},
      {"colon", Counted([](KelUnicodeString& t) { AddStrColon(t); }), ":"},
      {"upper", Counted([](KelUnicodeString& t) { AddStrUpper("mFa_1", t); }), "MFA_1"},
      {"upper null", Counted([](KelUnicodeString& t) { AddStrUpper(nullptr, t); }), ""},
      {"selection token", Counted([](KelUnicodeString& t) { AddStrUpperKey("mfa", 12, t); }), "MFA(k12)"},
      {"token of a wide key", Counted([](KelUnicodeString& t) { AddStrUpperKey("med", two32 + 5, t); }), "MED(k5)"},
  };
  for (const Case& c : cases) Check(c);
  EXPECT_STREQ(GetMerrorText(), "Merror");
  KelUnicodeString empty;
  // The separator depends on what the text already holds, which is why the table case, starting
  // from "x", does get one.
  AddStrTraceSeparator(empty);  // nothing to separate yet
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(KelM2TuvTraceText, IdsShowOnlyUnderMobidAsFoundAtTheFirstCall) {
  // Must come before the first id builder in the process, because that call fixes whether ids are
  // shown.
  KelM2TuvTraceModeSetMask(KelM2TuvTraceModeDefault);  // MOBID off
  // With ids off, prefix and suffix are still written, and an upper case token keeps its name but
  // loses the number in brackets.
  const Case off[] = {
      {"id", [](KelUnicodeString& t) { return AddStrObjectId(5, t, "<", ">"); }, "<>"},
      {"append", [](KelUnicodeString& t) { return AppendObjectId(5, t); }, ""},
      {"upper id", Counted([](KelUnicodeString& t) { AddStrUpperId("vfa", 5, t); }), "VFA"},
  };
  for (const Case& c : off) Check(c);
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMOBID, true);
  // Setting the bit now comes too late, as the first call has already settled on no ids.
  Check({"still off", [](KelUnicodeString& t) { return AddStrObjectId(5, t, nullptr, nullptr); }, ""});
}

TEST(KelM2TuvTraceText, IdsUnderMobid) {
  // The opposite start to the test before; had that one run in the same process, ids would stay
  // hidden here.
  KelM2TuvTraceModeSetMask(KelM2TuvTraceModeBitMOBID);
  const Case on[] = {
      {"id", [](KelUnicodeString& t) { return AddStrObjectId(5, t, "<", ">"); }, "<(i5)>"},
      {"append", [](KelUnicodeString& t) { return AppendObjectId(-1, t); }, "(i-1)"},
      {"upper id", Counted([](KelUnicodeString& t) { AddStrUpperId("vfa", 12, t); }), "VFA(i12)"},
  };
  for (const Case& c : on) Check(c);
}

TEST(KelM2TuvTraceText, ObjectBuildersAndTheirNullForms) {
  KelM2TuvTraceModeSetMask(KelM2TuvTraceModeBitMOBID);
  // A null object is no failure: its id shows as 0 and the other builders put a fixed marker in
  // its place. Prefix, suffix and extremity are still written around it.
  const Case nulls[] = {
      {"id of none", [](KelUnicodeString& t) { return AddStrObjectIdOf(nullptr, t, "<", ">"); }, "<(i0)>"},
      {"extremity of none", [](KelUnicodeString& t) { return AddStrObjectExtremity(nullptr, 1, t, "<", ">"); },
       "<[NULL m2tuvobject].End>"},
      {"no data of none", Counted([](KelUnicodeString& t) { CStrObjectNoData(nullptr, t, "<", ">"); }),
       "<[NULL m2tuvobject]>"},
      {"trace of none", Counted([](KelUnicodeString& t) { CStrObjectTrace(nullptr, t, "<", ">"); }),
       "<[NULL m2tuvobject]>"},
  };
  for (const Case& c : nulls) Check(c);

  // Without an engine the object has id -1; its data shows only in the full trace.
  KelM2TuvTestMigrObject face(nullptr, nullptr, 5, 12, "DATA");
  KelUnicodeString id, plain, full, extremity;
  AddStrObjectIdOf(&face, id, nullptr, nullptr);
  EXPECT_EQ(id.Str(), "(i-1)");
  // The answer is the text of the string that was passed in, so it stays valid only while that
  // string lives unchanged.
  EXPECT_STREQ(CStrObjectNoData(&face, plain, "<", ">"), plain.ConvertToChar());
  CStrObjectTrace(&face, full, "<", ">");
  // Only fragments are looked for, so other parts of the object's text may change without breaking
  // the test. The key 12 given to the object must appear in both forms, but "DATA" only in the
  // full one.
  EXPECT_NE(plain.Find("MFA(k12)"), -1) << plain.Str();
  EXPECT_EQ(plain.Find("DATA"), -1) << plain.Str();
  EXPECT_NE(full.Find("DATA"), -1) << full.Str();
  AddStrObjectExtremity(&face, 0, extremity, "<", ">");
  // The extremity follows the object's text after a dot and stands before the suffix, just as it
  // does for a null object.
  EXPECT_NE(extremity.Find(".Sta>"), -1) << extremity.Str();
}

}  // namespace

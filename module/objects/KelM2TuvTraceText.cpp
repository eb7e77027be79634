/*
 * Builds pieces of trace text by appending them to a string the caller owns, so that calls can be
 * chained into one line. Many hand their prefix and suffix to AppendBetween and supply only the
 * middle part. Functions with a count as result let a caller add up what several pieces appended,
 * as AddStrObjectExtremity does. Object ids depend on the MOBID mode, which is sampled once, while
 * keys and named ids are written whatever the mode.
 */
#include "KelM2TuvTraceText.h"

#include <cctype>

#include "KelM2TuvObject.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceMode.h"
#include "KelXlatorDecodeTool.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Codes 0 to 5 have a letter, 5 being "?". Null for other codes tells AddStrSideLetter to append
// no letter.
const char* SideLetter(int side) {
  static const char* const letters[] = {"D", "R", "U", "L", "I", "?"};
  return side >= 0 && side <= 5 ? letters[side] : nullptr;
}

}  // namespace

// The name "edge" with id 12 gives "(iedge12)", and a null name gives "(i12)".
int AddStrIdentNamed(const char* name, int id, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    text.Append("(i");
    if (name) text.Append(name);
    // The cast makes the argument match "%ld", as a variadic call does not convert int to long.
    text.AppendPrintf("%ld)", static_cast<long>(id));
  });
}

int AddStrExtremity(int extremity, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    switch (extremity) {
      case -1: text.Append("Und"); break;
      case 0: text.Append("Sta"); break;
      case 1: text.Append("End"); break;
      case 10: text.Append("Unk"); break;
      // An unexpected code leaves a visible error text in the trace instead of a gap.
      default: text.Append("KelM2TuvExtremity ERROR"); break;
    }
  });
}

int AddStrObjectIdOf(KelM2TuvObject* object, KelUnicodeString& text, const char* prefix, const char* suffix) {
  // A null object counts as id 0, shown as "(i0)" when ids are traced.
  return AppendBetween(text, prefix, suffix,
                       [&] { AddStrObjectId(object ? object->GetM2TuvObjectId() : 0, text, nullptr, nullptr); });
}

bool IsObjectIdTraced() {
  // The mode is read at the first call and kept. The mask must therefore be set before the first
  // id is written; later changes of MOBID show in KelM2TuvTraceModeMOBIDget but not here.
  static const bool mobid = KelM2TuvTraceModeMOBIDget();
  return mobid;
}

int AddStrObjectId(int id, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    // Only the id depends on the mode. The prefix is handed over either way, which is why the
    // engine prefix still reads "ENG" with ids off.
    if (IsObjectIdTraced()) text.AppendPrintf("(i%ld)", static_cast<long>(id));
  });
}

int AppendObjectId(int id, KelUnicodeString& text) { return AddStrObjectId(id, text, nullptr, nullptr); }

int AddStrKey(uint64_t key, KelUnicodeString& text, const char* prefix, const char* suffix) {
  // Selections and traces show the key by its low 32 bits.
  const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(key & 0xFFFFFFFFu));
  // Keys that differ only in their high half look alike: 4294967301 (2^32 + 5) shows as "(k5)". A
  // low half with its top bit set shows as a negative number, so 4294967295 gives "(k-1)".
  return AppendBetween(text, prefix, suffix, [&] { text.AppendPrintf("(k%d)", low); });
}

void AddStrMerror(KelUnicodeString& text) {
  text.Append(":");
  text.Append(" ");
  text.Append(GetMerrorText());
}

void AddStrMerrorIf(KelUnicodeString& text, int flag) {
  if (flag) AddStrMerror(text);
}

const char* GetMerrorText() { return "Merror"; }

namespace {
const char* const NullObjectText = "[NULL m2tuvobject]";
}  // namespace

// Writes object, dot and extremity. The prefix goes in front of the object and the suffix behind
// the extremity, so together they enclose the whole: a null object with prefix "a " and extremity
// 0 gives "a [NULL m2tuvobject].Sta".
int AddStrObjectExtremity(KelM2TuvObject* object, int extremity, KelUnicodeString& text, const char* prefix,
                          const char* suffix) {
  int added = 0;
  if (object) {
    added += object->TraceThisNoData(text, prefix, nullptr);
  } else {
    added += text.Append(prefix);
    added += text.Append(NullObjectText);
  }
  added += text.Append(".");
  return added + AddStrExtremity(extremity, text, nullptr, suffix);
}

// The answer covers the whole of text, including what it held before the call; pass an empty
// string to get this piece alone.
const char* CStrObjectNoData(KelM2TuvObject* object, KelUnicodeString& text, const char* prefix,
                             const char* suffix) {
  if (object) {
    object->TraceThisNoData(text, prefix, suffix);
  } else {
    AppendBetween(text, prefix, suffix, [&] { text.Append(NullObjectText); });
  }
  return text.ConvertToChar();
}

const char* CStrObjectTrace(KelM2TuvObject* object, KelUnicodeString& text, const char* prefix,
                            const char* suffix) {
  if (object) {
    // The one difference from CStrObjectNoData: the object writes itself with TraceThis instead of
    // TraceThisNoData.
    object->TraceThis(text, prefix, suffix);
  } else {
    AppendBetween(text, prefix, suffix, [&] { text.Append(NullObjectText); });
  }
  return text.ConvertToChar();
}

int AddStrSideLetter(int side, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    if (const char* letter = SideLetter(side)) text.Append(letter);
  });
}

int AddStrPositionType(int positionType, KelUnicodeString& text, const char* prefix, const char* suffix) {
  // The code is the index, so the order of the names must not change. Code 7 is a regular entry
  // named "ERROR"; codes outside 0 to 7 append no name.
  static const char* const names[] = {"UNDEFINED", "STANDARD", "ONBORDER", "INCORNER",
                                      "OVERFLOWIN", "OVERFLOWOUT", "OUTSIDE", "ERROR"};
  return AppendBetween(text, prefix, suffix, [&] {
    if (positionType >= 0 && positionType <= 7) text.Append(names[positionType]);
  });
}

int AddStrStreamType(int streamKind, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    // The value is compared as a whole, not bit by bit: 6, which is 2 and 4 together, falls to the
    // default and is printed as a number.
    switch (streamKind) {
      case 2: text.Append("M2TuvStream_follow"); break;
      case 4: text.Append("M2TuvStream_save"); break;
      case 8: text.Append("M2TuvStream_stats"); break;
      case 16: text.Append("M2TuvStream_trace"); break;
      default: text.AppendPrintf("_error_UNK_KelM2TuvStream_t_value = %d", streamKind); break;
    }
  });
}

int AddStrDecodeValue(int value, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return AppendBetween(text, prefix, suffix, [&] {
    switch (value) {
      case XLATORDECODEUNDEF: text.Append("XLATORDECODEUNDEF"); break;
      case XLATORDECODEALL: text.Append("XLATORDECODEALL"); break;
      case XLATORDECODENOTIN: text.Append("XLATORDECODENOTIN"); break;
      // A value other than the three constants is an ordinary number here, not an error, and is
      // written in decimal.
      default: text.AppendPrintf("_intval_ %d", value); break;
    }
  });
}

void AddStrTraceSeparator(KelUnicodeString& text) {
  const char* separator = KelXlatorDecodeTool::GetXlatorCStrTraceSeparator();
  // Added only between pieces: an empty text stays empty, so that a line does not start with a
  // separator.
  if (separator && *separator && !text.IsEmpty()) text.Append(separator);
}

void AddStrColon(KelUnicodeString& text) { text.Append(":"); }

void AddStrUpper(const char* name, KelUnicodeString& text) {
  if (!name) return;
  // Works on a copy, as the caller's name is const. The cast below keeps negative char values away
  // from std::toupper.
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  text.Append(upper.c_str());
}

// "edge" with id 12 gives "EDGE(i12)" when ids are traced and "EDGE" otherwise.
void AddStrUpperId(const char* name, int id, KelUnicodeString& text) {
  AddStrUpper(name, text);
  AddStrObjectId(id, text, nullptr, nullptr);
}

// "edge" with key 5 gives "EDGE(k5)"; a null name leaves "(k5)" alone.
void AddStrUpperKey(const char* name, uint64_t key, KelUnicodeString& text) {
  AddStrUpper(name, text);
  AddStrKey(key, text, nullptr, nullptr);
}

#pragma once
#include <cstdint>

#include "KelUnicodeString.h"

// The text builders of the module's traces. Each appends one typed value to a text, between
// an optional prefix and an optional suffix (null means none), and answers the number of
// characters it added, unless it says it answers nothing.

class KelM2TuvObject;

// Every builder: prefix, value, suffix, and the number of characters added. The builders of a
// floor's own types (a patch parameter...) stand with those types and use it too.
template <class AppendValue>
int AppendBetween(KelUnicodeString& text, const char* prefix, const char* suffix, AppendValue&& value) {
  const int before = text.GetLengthInChar();
  if (prefix) text.Append(prefix);
  value();
  if (suffix) text.Append(suffix);
  return text.GetLengthInChar() - before;
}

// "(i", the name when given, the id, ")": whatever the trace modes.
int AddStrIdentNamed(const char* name, int id, KelUnicodeString& text, const char* prefix, const char* suffix);
// "Und" (-1), "Sta" (0), "End" (1), "Unk" (10), else "KelM2TuvExtremity ERROR".
int AddStrExtremity(int extremity, KelUnicodeString& text, const char* prefix, const char* suffix);
// Whether ids are traced: the trace mode MOBID as found at the first call of the process.
bool IsObjectIdTraced();
// "(i", the id, ")" only when ids are traced.
int AddStrObjectId(int id, KelUnicodeString& text, const char* prefix, const char* suffix);
int AppendObjectId(int id, KelUnicodeString& text);
// The object's id as AddStrObjectId shows it (0 for a null object).
int AddStrObjectIdOf(KelM2TuvObject* object, KelUnicodeString& text, const char* prefix,
                     const char* suffix);
// "(k", the low 32 bits of the key as a signed decimal, ")".
int AddStrKey(uint64_t key, KelUnicodeString& text, const char* prefix, const char* suffix);

// ": Merror", the mark of an object in error.
void AddStrMerror(KelUnicodeString& text);
void AddStrMerrorIf(KelUnicodeString& text, int flag);
const char* GetMerrorText();

// The object's identity without data, or "[NULL m2tuvobject]"; then "." and the extremity.
int AddStrObjectExtremity(KelM2TuvObject* object, int extremity, KelUnicodeString& text,
                          const char* prefix, const char* suffix);
// Both append the object's identity (without or with its data), or "[NULL m2tuvobject]", and
// answer the whole text.
const char* CStrObjectNoData(KelM2TuvObject* object, KelUnicodeString& text, const char* prefix,
                             const char* suffix);
const char* CStrObjectTrace(KelM2TuvObject* object, KelUnicodeString& text, const char* prefix,
                            const char* suffix);

// "D" (0), "R" (1), "U" (2), "L" (3), "I" (4), "?" (5), nothing for other codes.
int AddStrSideLetter(int side, KelUnicodeString& text, const char* prefix, const char* suffix);
// "UNDEFINED" (0) to "ERROR" (7), nothing for other values.
int AddStrPositionType(int positionType, KelUnicodeString& text, const char* prefix, const char* suffix);
// The name of a debug stream kind, or the unknown value.
int AddStrStreamType(int streamKind, KelUnicodeString& text, const char* prefix, const char* suffix);
// An answer of the selection decoder: its two markers, "XLATORDECODENOTIN" (0), else the value.
int AddStrDecodeValue(int value, KelUnicodeString& text, const char* prefix, const char* suffix);

// The decode tool's trace separator, when both it and the text are not empty.
void AddStrTraceSeparator(KelUnicodeString& text);
void AddStrColon(KelUnicodeString& text);
// The string in upper case (nothing for null).
void AddStrUpper(const char* name, KelUnicodeString& text);
void AddStrUpperId(const char* name, int id, KelUnicodeString& text);
// The selection token of an object for the stream switches, as "MFA(k12)".
void AddStrUpperKey(const char* name, uint64_t key, KelUnicodeString& text);

/*
 * Registers switches with their defaults and client variables, then reports which differ from the
 * default. Each Add method makes an entry through NewEntry, keeps the variable's address and sets
 * its value at once. IsStandard, ValueText and the trace read back through that address, so they
 * show the value of the moment and the variable must live as long as the registry is asked. The
 * numeric readers leave their target alone when they refuse a text, and the defaults rely on this.
 */
#include "KelXlatorToolsEnvs.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "KelGetEnv.h"
#include "KelUnicodeString.h"
#include "KelXlatorTrace.h"

namespace {

// The texts handed to clients' variables: they must outlive every registry.
const char* KeepText(const char* text) {
  // A deque does not move its elements when it grows at the end, so the pointers handed out
  // earlier stay valid. Each call adds a copy that is not freed.
  static std::deque<std::string>* texts = new std::deque<std::string>();  // lives to the end
  texts->emplace_back(text);
  return texts->back().c_str();
}

bool OnlyBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return *text == '\0';
}

bool ReadInt(const char* text, int& value) {
  if (!text) return false;
  char* end = nullptr;
  errno = 0;
  long read = std::strtol(text, &end, 10);
  // Blanks may follow the number but nothing else: "12 " gives 12, "12x" is refused.
  if (end == text || errno == ERANGE || !OnlyBlanks(end) || read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}

bool ReadReal(const char* text, double& value) {
  if (!text) return false;
  char* end = nullptr;
  errno = 0;
  double read = std::strtod(text, &end);
  // strtod also reads "inf" and "nan"; isfinite keeps them out of the client's variable.
  if (end == text || errno == ERANGE || !OnlyBlanks(end) || !std::isfinite(read)) return false;
  value = read;
  return true;
}

bool SameReal(double a, double b) {
  // The tolerance is absolute up to size 1 and relative above: 1e-12 for values near 0, 1e-9 for
  // values near 1000.
  return std::fabs(a - b) <= 1.0e-12 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

}  // namespace

KelXlatorToolsEnvs::Entry& KelXlatorToolsEnvs::NewEntry(const char* name, const char* traceName, Kind kind) {
  // The active mark is copied from _active now; a later change of _active does not touch entries
  // already made.
  Entry entry{name ? name : "", traceName ? traceName : (name ? name : ""), kind, _active != 0,
              nullptr, nullptr, nullptr, 0, false, std::string(), 0.0};
  _entries.push_back(entry);
  return _entries.back();
}

int KelXlatorToolsEnvs::AddInt(const char* name, int defaultValue, int* variable, const char* traceName) {
  if (!name || !variable) return 0;
  Entry& entry = NewEntry(name, traceName, Int);
  entry.intVar = variable;
  entry.intDefault = defaultValue;
  int value = defaultValue;
  // value already holds the default, which stays when the setting is missing or unreadable.
  ReadInt(KelGetEnv(name), value);
  *variable = value;
  return 1;
}

int KelXlatorToolsEnvs::AddChr(const char* name, const char* defaultValue, const char** variable,
                               const char* traceName) {
  if (!name || !variable) return 0;
  Entry& entry = NewEntry(name, traceName, Text);
  entry.textVar = variable;
  entry.textDefaultSet = defaultValue != nullptr;
  if (defaultValue) entry.textDefault = defaultValue;
  const char* value = KelGetEnv(name);
  // Only a null falls back to the default; a setting found with an empty text is kept as it is.
  if (!value) value = defaultValue;
  *variable = value ? KeepText(value) : nullptr;
  return 1;
}

int KelXlatorToolsEnvs::AddDouble(const char* name, double* variable, const char* traceName) {
  if (!name || !variable) return 0;
  Entry& entry = NewEntry(name, traceName, Real);
  entry.realVar = variable;
  // The default is what the variable holds on entry, so the caller must set it first, and it must
  // be saved before ReadReal overwrites it.
  entry.realDefault = *variable;
  ReadReal(KelGetEnv(name), *variable);
  return 1;
}

int KelXlatorToolsEnvs::AddInt(int value, int defaultValue, int* variable, const char* traceName) {
  if (!variable) return 0;
  // The value comes from the caller and no setting is read; the trace name serves as both names.
  Entry& entry = NewEntry(traceName, traceName, Computed);
  entry.intVar = variable;
  entry.intDefault = defaultValue;
  *variable = value;
  return 1;
}

bool KelXlatorToolsEnvs::IsStandard(const Entry& entry) {
  switch (entry.kind) {
    case Int:
    case Computed:
      return *entry.intVar == entry.intDefault;
    case Text: {
      const char* value = *entry.textVar;
      // When either side is null, the value is standard only if both are: a null value with no
      // default registered.
      if (!value || !entry.textDefaultSet) return !value && !entry.textDefaultSet;
      // Compares the characters: the variable points to a kept copy, so its address would not
      // match the default's.
      return entry.textDefault == value;
    }
    case Real:
      return SameReal(*entry.realVar, entry.realDefault);
  }
  return true;
}

int KelXlatorToolsEnvs::GetActiveNotStandard() const {
  int count = 0;
  for (const Entry& entry : _entries)
    if (entry.active && !IsStandard(entry)) ++count;
  return count;
}

std::string KelXlatorToolsEnvs::ValueText(const Entry& entry) {
  KelUnicodeString text;
  switch (entry.kind) {
    case Int:
    case Computed:
      text.AppendPrintf("%d", *entry.intVar);
      break;
    case Text:
      if (*entry.textVar)
        text.AppendPrintf("\"%s\"", *entry.textVar);
      else
        text.Append("(null)");
      break;
    case Real:
      // Tested first, so that the marker value appears as a word instead of a number.
      if (SameReal(*entry.realVar, NoDefaultDouble()))
        text.Append("NoDefault");
      else
        text.AppendPrintf("%g", *entry.realVar);
      break;
  }
  return text.Str();
}

void KelXlatorToolsEnvs::TraceEnvs_CStr(KelXlatorTrace* trace, const char* title) const {
  if (!trace) return;
  const char* head = title ? title : "";
  KelUnicodeString open;
  open.AppendPrintf("%s {\n", head);
  trace->PrintCString(open.c_str());
  // Inactive entries are listed too, marked "-", though GetActiveNotStandard leaves them out. An
  // active N with default 0 and value 3 gives "A : N = 3 : NOT_STANDARD".
  for (const Entry& entry : _entries) {
    KelUnicodeString line;
    line.AppendPrintf("%s : %s = %s%s\n", entry.active ? "A" : "-", entry.traceName.c_str(),
                      ValueText(entry).c_str(), IsStandard(entry) ? "" : " : NOT_STANDARD");
    trace->PrintCString(line.c_str());
  }
  KelUnicodeString close;
  close.AppendPrintf("%s }\n", head);
  trace->PrintCString(close.c_str());
}

const KelXlatorToolsEnvs::Entry* KelXlatorToolsEnvs::GetEntry(int position) const {
  // Positions count from 1, so 0 answers null and 1 is the first entry registered.
  if (position < 1 || position > GetCount()) return nullptr;
  return &_entries[static_cast<size_t>(position - 1)];
}

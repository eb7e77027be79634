/*
 * Works out the file names of the two trace channels, makes the channels and hands out pointers to
 * them. TracesInit empties the two slots, reads the switches, fills the slots by layout and falls
 * back to a default pair when both are still null. Both slots may hold the same pointer, so
 * ownership is settled in DeleteTraces, which compares them first. The getters answer null before
 * TracesInit and after DeleteTraces, so callers must test.
 */
#include "KelM2TuvTraceChannels.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "KelAtExit.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvVars.h"

namespace {

constexpr const char* MainName = "M2ToTuv";
constexpr const char* MainCategory = "Interoperability";
constexpr const char* ErrorName = "M2ToTuvError";
constexpr const char* ErrorCategory = "Interoperability errors";

// Answers the slot by reference, so that TracesInit and DeleteTraces can assign it.
KelM2TuvTrace*& OutTrace() {
  static KelM2TuvTrace* trace = nullptr;
  return trace;
}

KelM2TuvTrace*& ErrTrace() {
  static KelM2TuvTrace* trace = nullptr;
  return trace;
}

bool IsSet(const char* text) { return text && *text; }

bool EqualNoCase(char a, char b) {
  // The casts are needed because std::tolower has undefined behaviour for negative values other
  // than EOF, and a plain char may be negative.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool EndsWithNoCase(const std::string& name, const std::string& part) {
  // The size test comes first: with a longer part, the iterator would point before the start of
  // name.
  return name.size() >= part.size() &&
         std::equal(part.begin(), part.end(), name.end() - static_cast<long>(part.size()), EqualNoCase);
}

bool ContainsNoCase(const char* name, const char* part) {
  if (!name) return false;
  std::string text(name);
  std::string wanted(part);
  return std::search(text.begin(), text.end(), wanted.begin(), wanted.end(), EqualNoCase) != text.end();
}

// A name part is appended unless the name already ends with it.
std::string AppendPart(std::string name, const char* part, bool separator = false) {
  // The comparison ignores case, so "FIabcout" gets no second "OUT". The separator is added only
  // along with the part.
  if (EndsWithNoCase(name, part)) return name;
  if (separator) name += '_';
  return name + part;
}

// A null or empty name gives the default. The "FI" test is case-sensitive: "FIabc" stays as it is,
// while "fiabc" becomes "FIfiabc".
std::string BaseName(const char* traceName) {
  if (!IsSet(traceName)) return "FICM2Tuv";
  if (std::strncmp(traceName, "FI", 2) == 0) return traceName;
  return std::string("FI") + traceName;
}

KelM2TuvTrace* NewChannel(const char* name, const char* category, int activation, KelXlatorTraceType type,
                          const std::string& file) {
  // A failed allocation leaves null in the slot instead of throwing; an empty file name is passed
  // on as null.
  return new (std::nothrow) KelM2TuvTrace(name, category, activation, type, file.empty() ? nullptr : file.c_str());
}

}  // namespace

// With the name "abc", layout 3 gives "FIabcOUT.TXT" and layout 2 gives "FIabcOUTERR.TXT".
std::string KelM2TuvTraceChannels::OutFileName(const char* traceName, int layout) {
  std::string out = AppendPart(BaseName(traceName), "OUT");
  if (layout == 2) out = AppendPart(out, "ERR");
  // The test looks at the given name and finds ".txt" anywhere in it, in either case.
  if (!ContainsNoCase(traceName, ".txt")) out = AppendPart(out, ".TXT");
  return out;
}

std::string KelM2TuvTraceChannels::ErrFileName(const char* traceName) {
  std::string err = AppendPart(BaseName(traceName), "ERR");
  if (!ContainsNoCase(traceName, ".txt")) err = AppendPart(err, ".TXT");
  return err;
}

// The trace name wins over the log name: "run" gives "run_M2Tuv.traces", without "FI". When
// neither is set, the result is "FICM2TuvOUT.TXT".
std::string KelM2TuvTraceChannels::LogFileName(const char* traceName, const char* logName) {
  const char* name = IsSet(traceName) ? traceName : logName;
  if (!IsSet(name)) return OutFileName(traceName, 4);
  return AppendPart(name, "M2Tuv.traces", true);
}

int KelM2TuvTraceChannels::TracesInit() {
  // Must come first: the assignments below overwrite the slots, and the fallback relies on finding
  // them null.
  DeleteTraces();
  const char* traceName = KelM2TuvVars::KelM2TuvTraceName;
  int layout = KelM2TuvVars::KelM2TuvTracesInFile;
  std::string out = OutFileName(traceName, layout);
  std::string err = ErrFileName(traceName);
  switch (layout) {
    case 1:
      OutTrace() = NewChannel(MainName, MainCategory, 0, KelXlatorTraceTypeFile, out);
      ErrTrace() = NewChannel(ErrorName, ErrorCategory, 0, KelXlatorTraceTypeFile, err);
      break;
    case 2:
      OutTrace() = NewChannel(MainName, MainCategory, 1, KelXlatorTraceTypeFile, out);
      // One object in both slots, so error lines land in the same file as the main ones.
      ErrTrace() = OutTrace();
      break;
    case 3:
      OutTrace() = NewChannel(MainName, MainCategory, 1, KelXlatorTraceTypeFile, out);
      ErrTrace() = NewChannel(ErrorName, ErrorCategory, 1, KelXlatorTraceTypeFile, err);
      break;
    case 4:
      OutTrace() = NewChannel(nullptr, nullptr, 1, KelXlatorTraceTypeLog,
                              LogFileName(traceName, KelM2TuvVars::TSU_LOG_NAME));
      ErrTrace() = OutTrace();
      break;
    default:
      if (KelM2TuvVars::KelM2TuvTracesActive != 0 || KelM2TuvVars::KelM2TuvTraceDUMPER != 0 ||
          KelM2TuvVars::KelM2TuvTraceSTORE != 0) {
        OutTrace() = NewChannel(MainName, MainCategory, 1, KelXlatorTraceTypeOut, std::string());
        ErrTrace() = NewChannel(ErrorName, ErrorCategory, 1, KelXlatorTraceTypeErr, std::string());
      }
      break;
  }
  // Reached when the default layout has all three switches at zero, or when no channel could be
  // allocated. The main channel is then made with activation 0 and the error channel with 1.
  if (!OutTrace() && !ErrTrace()) {
    OutTrace() = NewChannel(MainName, MainCategory, 0, KelXlatorTraceTypeErr, std::string());
    ErrTrace() = NewChannel(ErrorName, ErrorCategory, 1, KelXlatorTraceTypeErr, std::string());
  }
  KelCGAMEM_AtExit(DeleteTraces);
  return 1;
}

int KelM2TuvTraceChannels::DeleteTraces() {
  // A shared channel is deleted once, through the main slot. Nulling both slots afterwards lets
  // this run again, at the next TracesInit or at exit, with nothing left to delete.
  if (ErrTrace() != OutTrace()) delete ErrTrace();
  delete OutTrace();
  OutTrace() = nullptr;
  ErrTrace() = nullptr;
  return 0;
}

KelM2TuvTrace* KelM2TuvTraceChannels::GetTrace() { return OutTrace(); }

KelM2TuvTrace* KelM2TuvTraceChannels::GetErrorTrace() { return ErrTrace(); }

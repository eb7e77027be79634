/*
 * Turns an outside name into a path in the debug directory and prepares that directory for
 * writing. A writer takes the path from PathOf, then calls MakeReady on it just before the open. A
 * failure is told through a trace that is built on first use.
 */
#include "KelXlatorDebugDir.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "KelGetEnv.h"
#include "KelXlatorTrace.h"

std::string KelXlatorDebugDir::GetDirectory() {
  const char* dir = KelGetEnv(EnvironmentName);
  return (dir && *dir) ? std::string(dir) : std::string(".");
}

std::string KelXlatorDebugDir::CleanFileName(const char* name) {
  std::string cleaned;
  if (!name) return cleaned;
  for (const char* c = name; *c; ++c) {
    if (*c == '/' || *c == '\\') {
      cleaned += '_';
    } else if (c[0] == '.' && c[1] == '.') {
      cleaned += '_';
      // Skips the second dot as well: "../a" gives "__a", and "..." gives "_.".
      ++c;
    } else {
      cleaned += *c;
    }
  }
  return cleaned;
}

std::string KelXlatorDebugDir::PathOf(const char* name) {
  std::string file = CleanFileName(name);
  if (file.empty()) return file;
  std::string dir = GetDirectory();
  // GetDirectory falls back to ".", so dir has a last character to look at.
  if (dir.back() != '/') dir += '/';
  return dir + file;
}

bool KelXlatorDebugDir::MakeReady(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) return true;
  std::error_code error;
  if (fs::is_directory(dir, error)) return true;
  fs::create_directories(dir, error);
  if (!error && fs::is_directory(dir, error)) return true;
  // The path is no directory although no call reported an error; the message still needs a reason.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  // Once per directory: a run that writes many files there would repeat it for each.
  static std::mutex lock;
  static std::set<std::string> told;
  std::lock_guard<std::mutex> guard(lock);
  // A directory already told answers false in silence, but its creation above is still tried at
  // each call.
  if (!told.insert(dir.string()).second) return false;
  const std::string text = "KelXlatorDebugDir : the debug directory \"" + dir.string() +
                           "\" cannot be made (" + error.message() + "): its debug files are not written\n";
  GetErrorTrace().PrintCString(text.c_str());
  return false;
}

KelXlatorTrace& KelXlatorDebugDir::GetErrorTrace() {
  static KelXlatorTrace* trace = [] {
    auto* made = new KelXlatorTrace(1, KelXlatorTraceTypeErr, "KelXlatorDebugDir");
    made->SetDebugModeRequired(false);
    return made;
  }();  // never destroyed: a debug file may be written at exit
  return *trace;
}

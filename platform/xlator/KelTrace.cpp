/*
 * A capture takes the text first; otherwise the file, opened once on demand, or standard error
 * does, so the destination is decided anew at each print.
 */
#include "KelTrace.h"

#include <cstring>

#include "KelXlatorDebugDir.h"

KelTrace::KelTrace(std::string fullPath, bool append) : _fullPath(std::move(fullPath)), _append(append) {}

KelTrace::~KelTrace() {
  if (_file) std::fclose(_file);
}

std::FILE* KelTrace::Output() {
  if (_fullPath.empty()) return stderr;
  if (!_openTried) {
    // Set before the attempt, so that a failed open is not tried again at each print.
    _openTried = true;
    if (KelXlatorDebugDir::MakeReady(_fullPath)) _file = std::fopen(_fullPath.c_str(), _append ? "a" : "w");
  }
  // A file that cannot be opened must not swallow the text.
  return _file ? _file : stderr;
}

int KelTrace::Print(const char* text) {
  if (!text) return 0;
  size_t n = std::strlen(text);
  if (_capture) {
    _capture->append(text, n);
    return static_cast<int>(n);
  }
  std::FILE* out = Output();
  size_t written = std::fwrite(text, 1, n, out);
  std::fflush(out);
  return static_cast<int>(written);
}

/*
 * Ties a name, a category and an activation to one system trace, and passes text on only while the
 * trace is active.
 */
#include "KelXlatorTrace.h"

#include "KelMathDebug.h"
#include "KelXlatorDebugDir.h"

KelXlatorTrace::KelXlatorTrace(int activation, KelXlatorTraceType type, const char* name)
    : KelXlatorTrace(name, nullptr, activation, type, nullptr) {}

KelXlatorTrace::KelXlatorTrace(const char* name, const char* category, int activation,
                               KelXlatorTraceType type, const char* fileName)
    : _name(name ? name : ""), _category(category ? category : ""), _activation(activation), _type(type) {
  // The short constructor hands over a null file name. When the path comes back empty, both file
  // name fields stay empty and the system trace gets the empty path.
  std::string path = KelXlatorDebugDir::PathOf(fileName);
  if (!path.empty()) {
    _baseFileName = KelUnicodeString(KelXlatorDebugDir::CleanFileName(fileName));
    _fullFileName = KelUnicodeString(path);
  }
  _sysTrace = std::make_unique<KelTrace>(path, type == KelXlatorTraceTypeLog);
}

bool KelXlatorTrace::IsActive() const {
  return _activation != 0 && (!_debugModeRequired || KelMathDebug::IsActive());
}

int KelXlatorTrace::PrintCString(const char* text) {
  if (!IsActive()) return 0;
  return _sysTrace->Print(text);
}

/*
 * Formats values as text and sends them through Write, which picks the destination by the output's
 * kind: a string, a file, standard output or nowhere.
 */
#include "KelGevOutput.h"

#include <unistd.h>

#include <cstring>

#include "KelMathDebug.h"
#include "KelUnicodeString.h"

// A failed open leaves a null file, which Write, Flush and the destructor each test for.
KelGevOutput::KelGevOutput(const std::string& path) : _kind(FileKind), _file(std::fopen(path.c_str(), "w")) {}

KelGevOutput::KelGevOutput(const std::string& path, AppendMode)
    : _kind(FileKind), _file(std::fopen(path.c_str(), "a")) {}

bool KelGevOutput::FileExists(const std::string& path) { return !path.empty() && access(path.c_str(), F_OK) == 0; }

KelGevOutput& KelGevOutput::GetNull() {
  // Made on the first call and shared by later callers.
  static KelGevOutput null{Null{}};
  return null;
}

KelGevOutput::~KelGevOutput() {
  if (_file) std::fclose(_file);
}

KelGevOutput& KelGevOutput::GetOut() {
  static KelGevOutput out{Standard{}};
  return out;
}

KelGevOutput& KelGevOutput::Write(const char* text, std::size_t length) {
  switch (_kind) {
    case BufferKind:
      _text.append(text, length);
      break;
    case FileKind:
      if (_file) std::fwrite(text, 1, length, _file);
      break;
    case StandardKind:
      // The debug mode is asked at each write, so switching it takes effect on the next one.
      if (KelMathDebug::IsActive()) std::fwrite(text, 1, length, stdout);
      break;
    case NullKind:
      break;
  }
  return *this;
}

KelGevOutput& KelGevOutput::operator<<(const char* text) {
  // A null text writes nothing; strlen must not be given one.
  if (!text) return *this;
  return Write(text, std::strlen(text));
}

KelGevOutput& KelGevOutput::operator<<(const std::string& text) { return Write(text.data(), text.size()); }
KelGevOutput& KelGevOutput::operator<<(const KelUnicodeString& text) { return *this << text.Str(); }
KelGevOutput& KelGevOutput::operator<<(char c) { return Write(&c, 1); }
KelGevOutput& KelGevOutput::operator<<(int value) { return *this << std::to_string(value); }
KelGevOutput& KelGevOutput::operator<<(unsigned int value) { return *this << std::to_string(value); }
KelGevOutput& KelGevOutput::operator<<(long value) { return *this << std::to_string(value); }
KelGevOutput& KelGevOutput::operator<<(unsigned long value) { return *this << std::to_string(value); }
KelGevOutput& KelGevOutput::operator<<(long long value) { return *this << std::to_string(value); }
KelGevOutput& KelGevOutput::operator<<(unsigned long long value) { return *this << std::to_string(value); }

KelGevOutput& KelGevOutput::operator<<(double value) {
  char text[32];
  // Fifteen significant digits hide rounding noise, so 0.1 + 0.2 gives 0.3, but the text may not
  // read back to the same double. The longest results, such as -1.23456789012345e-308 with 22
  // characters, fit the buffer.
  int length = std::snprintf(text, sizeof text, "%.15g", value);
  return Write(text, static_cast<std::size_t>(length));
}

void KelGevOutput::Flush() {
  if (_file) std::fflush(_file);
  if (_kind == StandardKind) std::fflush(stdout);
}

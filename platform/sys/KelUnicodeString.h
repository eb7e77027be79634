#pragma once
#include <cstddef>
#include <string>

#include "KelRawCollVal.h"

// The host's text: UTF-8 held in a standard string. Append functions answer the number of
// characters they added.
class KelUnicodeString {
 public:
  KelUnicodeString() = default;
  KelUnicodeString(const char* text) : _s(text ? text : "") {}  // NOLINT: implicit like the host's
  KelUnicodeString(std::string text) : _s(std::move(text)) {}    // NOLINT

  int GetLengthInChar() const { return static_cast<int>(_s.size()); }
  bool IsEmpty() const { return _s.empty(); }
  const char* ConvertToChar() const { return _s.c_str(); }
  const char* c_str() const { return _s.c_str(); }
  const std::string& Str() const { return _s; }

  int Append(const char* text);
  int Append(const KelUnicodeString& text) { return Append(text.ConvertToChar()); }
  // printf-style; text that does not come from the program goes in through "%s".
  int AppendPrintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Clear() { _s.clear(); }
  void Resize(int length) { if (length >= 0 && static_cast<size_t>(length) < _s.size()) _s.resize(static_cast<size_t>(length)); }
  // Replaces every occurrence of what by with, scanning once from left to right, so that it
  // ends whatever with holds. Answers the number of replacements.
  int ReplaceAll(const char* what, const char* with);
  int Find(const char* what) const;  // 0-based; -1 when absent

  KelUnicodeString& operator+=(const char* text) { Append(text); return *this; }
  KelUnicodeString& operator+=(const KelUnicodeString& text) { Append(text); return *this; }
  bool operator==(const KelUnicodeString& other) const { return _s == other._s; }
  bool operator!=(const KelUnicodeString& other) const { return _s != other._s; }
  bool operator==(const char* other) const { return _s == (other ? other : ""); }
  bool operator<(const KelUnicodeString& other) const { return _s < other._s; }

 private:
  std::string _s;
};

using KelListValKelUnicodeString = KelRawCollVal<KelUnicodeString>;

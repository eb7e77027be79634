/*
 * Wraps a std::string so that text compares by content and can be held in the value list, whose
 * searches need operator==.
 */
#pragma once
#include <string>

#include "KelRawCollVal.h"

// The host's plain (narrow) string.
class KelString {
 public:
  KelString() = default;
  // Null becomes the empty string, because std::string must not be built from a null pointer.
  KelString(const char* text) : _s(text ? text : "") {}  // NOLINT: implicit like the host's
  const char* CastToCharPtr() const { return _s.c_str(); }
  const char* c_str() const { return _s.c_str(); }
  int GetLengthInChar() const { return static_cast<int>(_s.size()); }
  bool operator==(const KelString& other) const { return _s == other._s; }
  bool operator!=(const KelString& other) const { return _s != other._s; }

 private:
  std::string _s;
};

using KelListValKelString = KelRawCollVal<KelString>;

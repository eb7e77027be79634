/*
 * Builds and edits text held in a std::string, counting lengths and offsets in bytes, so a
 * multi-byte UTF-8 character counts more than once.
 */
#include "KelUnicodeString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

int KelUnicodeString::Append(const char* text) {
  if (!text) return 0;
  size_t n = std::strlen(text);
  _s.append(text, n);
  return static_cast<int>(n);
}

int KelUnicodeString::AppendPrintf(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so the writing pass needs its own.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Covers both a formatting error (negative) and an empty result.
  if (n <= 0) {
    va_end(args);
    return 0;
  }
  std::vector<char> buffer(static_cast<size_t>(n) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  _s.append(buffer.data(), static_cast<size_t>(n));
  return n;
}

int KelUnicodeString::ReplaceAll(const char* what, const char* with) {
  if (!what || !*what) return 0;
  std::string replacement = with ? with : "";
  size_t whatLen = std::strlen(what);
  int count = 0;
  // The search resumes after the inserted text: replacing a by aa in aba gives aabaa and answers
  // 2.
  for (size_t pos = _s.find(what); pos != std::string::npos;
       pos = _s.find(what, pos + replacement.size())) {
    _s.replace(pos, whatLen, replacement);
    ++count;
  }
  return count;
}

int KelUnicodeString::Find(const char* what) const {
  if (!what) return -1;
  size_t pos = _s.find(what);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

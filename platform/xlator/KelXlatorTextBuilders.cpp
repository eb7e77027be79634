#include "KelXlatorTextBuilders.h"

#include <cstdarg>
#include <cstdio>

#include "KelGeometry.h"
#include "KelXlatorTraceMode.h"
#include "XlatorVsnprintf.h"

namespace {

// prefix, body, suffix; answers the characters added.
template <class Body>
int Wrap(KelUnicodeString& text, const char* prefix, const char* suffix, Body body) {
  int added = text.Append(prefix);
  added += body();
  return added + text.Append(suffix);
}

}  // namespace

int AddStr(KelUnicodeString& text, const char* format, ...) {
  if (!format) return 0;
  char buffer[XlatorTraceLineBufferSize];
  va_list args;
  va_start(args, format);
  XlatorVsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return text.Append(buffer);
}

int AddStrPoint(const KelMathPoint& p, KelUnicodeString& text, const char* prefix, const char* suffix,
                const char* format) {
  return Wrap(text, prefix, suffix, [&] {
    if (!format) return text.AppendPrintf("(%g,%g,%g)", p.x, p.y, p.z);
    char buffer[XlatorTraceLineBufferSize];
    XlatorSnprintf(buffer, sizeof buffer, format, p.x, p.y, p.z);
    return text.Append(buffer);
  });
}

int AddStrPoint2D(const KelMathPoint2D& p, KelUnicodeString& text, const char* prefix, const char* suffix,
                  const char* format) {
  return Wrap(text, prefix, suffix, [&] {
    if (!format) return text.AppendPrintf("(%g,%g)", p.x, p.y);
    char buffer[XlatorTraceLineBufferSize];
    XlatorSnprintf(buffer, sizeof buffer, format, p.x, p.y);
    return text.Append(buffer);
  });
}

int AddStrAddress(const void* address, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (KelXlatorTraceModeNOADRget()) return text.Append("@");
    return text.AppendPrintf("%p", address);
  });
}

int AddStrAddressBool(const void* address, bool deleted, const char* className, KelUnicodeString& text,
                      const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    int added = AddStrAddress(address, text);
    if (deleted) added += text.AppendPrintf(" [%s DELETED]", className ? className : "");
    return added;
  });
}

int AddStrCell(const KelGeometry* cell, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (!cell) return AddStrAddress(nullptr, text);
    return AddStrTag(cell->GetPersistentTag(), text) + AddStrAddress(cell, text, " ");
  });
}

int AddStrLevel(int level, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("L%d", level); });
}

int AddStrTag(unsigned int tag, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("#%u", tag); });
}

#include "KelXlatorTextBuilders.h"

#include <cstdarg>
#include <cstdio>

#include "KelCurve.h"
#include "KelGeometry.h"
#include "KelPCurve.h"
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

int AddStrLevel(int level, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("L%d", level); });
}

int AddStrTag(unsigned int tag, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("#%u", tag); });
}

int AddStrTyp(const KelGeometry* object, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (!object) return text.Append("NULL");
    return text.Append(object->GetMetaObject()->GetName());
  });
}

int AddStrTypTag(const KelGeometry* object, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    int added = AddStrTyp(object, text);
    if (object) added += AddStrTag(object->GetPersistentTag(), text);
    return added;
  });
}

int AddStrIJ(int i, int j, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("%dx%d", i, j); });
}

int AddStrKelSide(int side, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (side == 0) return text.Append("0");
    return text.AppendPrintf("%+d", side);
  });
}

int XlatorStrPCurve3Points2D(const KelPCurve* pcurve, KelUnicodeString& text, const char* separator,
                             const char* pointFormat) {
  if (!pcurve) return text.Append("NULL");
  const KelCrvLimits& limits = pcurve->GetLimits();
  const double params[3] = {limits.GetLow(), 0.5 * (limits.GetLow() + limits.GetHigh()), limits.GetHigh()};
  int added = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) added += text.Append(separator);
    KelMathPoint2D point;
    pcurve->Eval2D(KelCrvParam(params[k]), &point);
    added += AddStrPoint2D(point, text, nullptr, nullptr, pointFormat ? pointFormat : "(%g,%g)");
  }
  return added;
}

int XlatorDumpDataCurve(const KelCurve* curve, KelUnicodeString& text) {
  if (!curve) return text.Append("NULL");
  KelMathPoint start, end;
  curve->GetStartPoint(start);
  curve->GetEndPoint(end);
  int added = text.AppendPrintf("limits=[%g,%g]", curve->GetLimits().GetLow(), curve->GetLimits().GetHigh());
  added += AddStrPoint(start, text, " start=");
  return added + AddStrPoint(end, text, " end=");
}

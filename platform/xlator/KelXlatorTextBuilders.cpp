/*
 * Formats points, addresses, tags, p-curves and other small values onto the end of a
 * KelUnicodeString. Most builders pass their body to Wrap, which puts the prefix and suffix around
 * it and sums the lengths. Larger builders call smaller ones on the same text and add up their
 * answers, so the count returned covers the nested pieces too. The 3D-point format is the one
 * state they share, and it affects AddStrPoint and whatever calls it without a format.
 */
#include "KelXlatorTextBuilders.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "KelGeometry.h"
#include "KelPCurve.h"
#include "KelSurface.h"
#include "KelXlatorTraceMode.h"
#include "XlatorVsnprintf.h"

namespace {

// prefix, body, suffix; answers the characters added.
template <class Body>
int Wrap(KelUnicodeString& text, const char* prefix, const char* suffix, Body body) {
  int added = text.Append(prefix);
  // The body appends to the same text, so it must run after the prefix and before the suffix.
  added += body();
  return added + text.Append(suffix);
}

std::string& Point3DFormat() {
  // One format for the whole process, with no lock around it; a change shows in the next 3D point
  // written by anyone.
  static std::string format;
  return format;
}

}  // namespace

void XlatorSetPoint3DFormat(const char* format) { Point3DFormat() = format ? format : ""; }

void XlatorResetPoint3DFormat() { Point3DFormat().clear(); }

// The pointer looks into the shared string, so it must not be kept across a later set or reset.
const char* XlatorGetPoint3DFormat() { return Point3DFormat().empty() ? nullptr : Point3DFormat().c_str(); }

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
  // The caller's format wins, then the shared one. When both are missing, the body writes the
  // default: (1,2.5,0) for x 1, y 2.5, z 0.
  if (!format) format = XlatorGetPoint3DFormat();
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
    // The shared format is not consulted here: it expects three values and a 2D point has two.
    if (!format) return text.AppendPrintf("(%g,%g)", p.x, p.y);
    char buffer[XlatorTraceLineBufferSize];
    XlatorSnprintf(buffer, sizeof buffer, format, p.x, p.y);
    return text.Append(buffer);
  });
}

int AddStrAddress(const void* address, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    // Null is replaced too, so with the flag set a null address and a real one read the same.
    if (KelXlatorTraceModeNOADRget()) return text.Append("@");
    return text.AppendPrintf("%p", address);
  });
}

int AddStrAddressBool(const void* address, bool deleted, const char* className, KelUnicodeString& text,
                      const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    // Called without prefix or suffix: the outer Wrap already writes them, once.
    int added = AddStrAddress(address, text);
    if (deleted) added += text.AppendPrintf(" [%s DELETED]", className ? className : "");
    return added;
  });
}

int AddStrCell(const KelGeometry* cell, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (!cell) return AddStrAddress(nullptr, text);
    int added = AddStrTag(cell->GetPersistentTag(), text) + AddStrAddress(cell, text, " ");
    // The name follows in quotes only when the lookup answers one.
    if (const char* name = KelIGevObjectGetName(cell)) added += text.AppendPrintf(" \"%s\"", name);
    return added;
  });
}

int AddStrLevel(int level, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("L%d", level); });
}

int AddStrTag(unsigned int tag, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("#%u", tag); });
}

int AddStrTypTag(const KelGeometry* geometry, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    // Tested before the class name and tag are asked for, so callers may pass on a null surface
    // unchecked.
    if (!geometry) return text.Append("[NULL KelGeometry]");
    return text.AppendPrintf("%s #%u", geometry->ClassName(), geometry->GetPersistentTag());
  });
}

int AddStrPCurveData(const KelPCurve* pcurve, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (!pcurve) return text.Append("[NULL KelPCurve]");
    const KelCrvLimits& limits = pcurve->GetLimits();
    KelMathPoint2D start, end;
    pcurve->Eval2D(limits.GetStartParam(), &start);
    pcurve->Eval2D(limits.GetEndParam(), &end);
    // The brackets show the low and high bounds, while the two points are taken at the start and
    // end parameters.
    int added = text.AppendPrintf("[%g,%g] ", limits.GetLow(), limits.GetHigh());
    added += AddStrPoint2D(start, text);
    return added + AddStrPoint2D(end, text, "->");
  });
}

int AddStrPCurveChoice(const KelPCurve* pcurve, int choice, KelUnicodeString& text, const char* prefix,
                       const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (!pcurve) return text.Append("[NULL KelPCurve]");
    int added = AddStrTypTag(pcurve, text);
    // The levels add up: choice 3 writes the type and tag, the surface and the data, and a choice
    // of 0 or below writes the same as 1.
    if (choice >= 2) added += AddStrTypTag(pcurve->GetSurface(), text, "/");
    if (choice >= 3) added += AddStrPCurveData(pcurve, text, " : ");
    if (choice >= 4) {
      KelMathPoint start, end;
      pcurve->GetStartPoint(start);
      pcurve->GetEndPoint(end);
      // No format is passed, so these points follow the shared 3D format, unlike the 2D points
      // above.
      added += AddStrPoint(start, text, " : xyz ");
      added += AddStrPoint(end, text, "->");
    }
    return added;
  });
}
int AddStrTyp(const KelGeometry* object, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    if (!object) return text.Append("[NULL KelGeometry]");
    return text.Append(object->ClassName());
  });
}

int AddStrIJ(int i, int j, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] { return text.AppendPrintf("%dx%d", i, j); });
}

int AddStrKelSide(int side, KelUnicodeString& text, const char* prefix, const char* suffix) {
  return Wrap(text, prefix, suffix, [&] {
    // Zero is apart because "%+d" would write it as "+0".
    if (side == 0) return text.Append("0");
    return text.AppendPrintf("%+d", side);
  });
}

int XlatorStrPCurve3Points2D(const KelPCurve* pcurve, KelUnicodeString& text, const char* separator,
                             const char* pointFormat) {
  if (!pcurve) return text.Append("NULL");
  const KelCrvLimits& limits = pcurve->GetLimits();
  // Limits of 0 and 2 give the parameters 0, 1 and 2.
  const double params[3] = {limits.GetLow(), 0.5 * (limits.GetLow() + limits.GetHigh()), limits.GetHigh()};
  int added = 0;
  for (int k = 0; k < 3; ++k) {
    // The separator goes between points only, so three points take two of them.
    if (k > 0) added += text.Append(separator);
    KelMathPoint2D point;
    pcurve->Eval2D(KelCrvParam(params[k]), &point);
    added += AddStrPoint2D(point, text, nullptr, nullptr, pointFormat ? pointFormat : "(%g,%g)");
  }
  return added;
}

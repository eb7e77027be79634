#pragma once
#include "KelUnicodeString.h"

// The printers of the module's traces. None prints anything unless its channel exists and is
// active. Formatted lines are cut at 1999 characters. With the switch "KelM2TuvTraceEngine"
// set (read once per process), the printers of the main channel and the channel printers
// print the engine prefix "ENG" (with "(i<engine count>)" under MOBID) first, as a piece of
// its own.

class KelCrvLimits;
class KelCrvParam;
class KelGeometry;
class KelM2TuvTrace;
class KelMathPoint;

// The largest formatted line, in characters.
constexpr int KelM2TuvTraceLineMax = 1999;

void TracePrintf(KelM2TuvTrace* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The engine prefix is left out for an empty text and for a lone "\n".
void TracePrintCStr(KelM2TuvTrace* channel, const char* text);
void TracePrintUS(KelM2TuvTrace* channel, const KelUnicodeString& text);

// On the main channel.
void OutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void OutPrintCStr(const char* text);
void OutPrintUS(const KelUnicodeString& text);
// Only when the replay level was on at the first call of the process.
void OutReplayUS(const KelUnicodeString& text);

// On the error channel, without the engine prefix for the formatted form.
void ErrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrPrintCStr(const char* text);
void ErrPrintUS(const KelUnicodeString& text);

// On the main channel, each piece printed as its own text: the prefix, the value (or its null
// form "[NULL KelCrvLimits]", "[NULL KelCrvParam]", "[NULL KelGeometry]", "[NULL KelMathPoint]"),
// then the formatted text when a format is given.
void OutCrvLimits(const char* prefix, const KelCrvLimits* limits, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void OutCrvParam(const char* prefix, const KelCrvParam* param, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void OutGeometry(const char* prefix, KelGeometry* geometry, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void OutMathPoint(const char* prefix, const KelMathPoint* point, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

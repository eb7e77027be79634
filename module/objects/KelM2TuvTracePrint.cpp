/*
 * Sends trace text to the main or the error channel. Formatted text goes through VPrint, ready
 * text through PrintCStr, and the value printers through PrintPieces, which prints prefix, value
 * and formatted text one after another. These helpers test the channel before doing any work, so a
 * silent channel costs little. The public variadic functions start and end their own argument
 * list, and the helpers only consume it.
 */
#include "KelM2TuvTracePrint.h"

#include <cstdarg>
#include <cstring>

#include "KelCrvLimits.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelXlatorTextBuilders.h"
#include "XlatorVsnprintf.h"

namespace {

KelM2TuvTrace* MainChannel() { return KelM2TuvTraceChannels::GetTrace(); }
KelM2TuvTrace* ErrorChannel() { return KelM2TuvTraceChannels::GetErrorTrace(); }

bool Prints(KelM2TuvTrace* channel) { return channel && channel->IsActive(); }

bool EnginePrefixOn() {
  static const bool on = KelM2TuvVars::KelM2TuvTraceEngine != 0;
  return on;
}

// Engines made so far in the process: the number shown after "ENG".
int EngineCount() { return KelM2TuvEngineServices::Get().GetCountNbEngine(); }

// "ENG", and the engine count under MOBID, as a piece of its own before the text.
void PrintEnginePrefix(KelM2TuvTrace* channel) {
  // With the switch on, a third engine gives "ENG(i3)" when object ids are traced and plain "ENG"
  // otherwise.
  if (!EnginePrefixOn()) return;
  KelUnicodeString prefix;
  // The count is asked for only when it shows.
  AddStrObjectId(IsObjectIdTraced() ? EngineCount() : 0, prefix, "ENG", nullptr);
  channel->PrintCString(prefix.ConvertToChar());
}

// Formats into the bounded line buffer: what does not fit is cut.
void VPrint(KelM2TuvTrace* channel, bool enginePrefix, const char* format, va_list args) {
  // Tested before formatting, so nothing is formatted for a silent channel. A null format is
  // allowed and prints nothing, not even the engine prefix; the value printers use this to leave
  // out their last piece.
  if (!format || !Prints(channel)) return;
  char line[XlatorTraceLineBufferSize];
  // Uses up the argument list: a caller must not read args again after this.
  XlatorVsnprintf(line, XlatorTraceLineBufferSize, format, args);
  if (enginePrefix) PrintEnginePrefix(channel);
  channel->PrintCString(line);
}

void PrintCStr(KelM2TuvTrace* channel, const char* text) {
  if (!text || !Prints(channel)) return;
  // The whole text is compared, so "\nabc" still gets the prefix while a lone "\n" does not.
  if (text[0] != '\0' && std::strcmp(text, "\n") != 0) PrintEnginePrefix(channel);
  channel->PrintCString(text);
}

// The host's parameters carry the index of their span; ours lie on one span, index 0.
void PrintCrvParam(KelM2TuvTrace* channel, const KelCrvParam& param) {
  KelUnicodeString text;
  // A parameter of 1.5 is printed as "(0,1.500)".
  text.AppendPrintf("(%d,%.3f)", 0, param.GetParam());
  channel->PrintCString(text.ConvertToChar());
}

// The pieces of the value printers: the engine prefix once, the caller's prefix, the value,
// then the formatted text.
template <class PrintValue>
void PrintPieces(const char* prefix, PrintValue&& value, const char* format, va_list args) {
  // The channel is tested once, before the value callback runs, so the callbacks below use their
  // channel without testing it.
  KelM2TuvTrace* channel = MainChannel();
  if (!Prints(channel)) return;
  PrintEnginePrefix(channel);
  if (prefix) channel->PrintCString(prefix);
  value(channel);
  // Passes false because the engine prefix has already been printed above; true would put it in
  // the middle of the line.
  VPrint(channel, false, format, args);
}

}  // namespace

void TracePrintf(KelM2TuvTrace* channel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The list is handed down instead of being rebuilt: va_start and va_end have to be paired in the
  // same function, as in the other variadic printers here.
  VPrint(channel, true, format, args);
  va_end(args);
}

// The text does not pass through the line buffer, so it is not cut here and a percent sign in it
// is not taken as a format.
void TracePrintCStr(KelM2TuvTrace* channel, const char* text) { PrintCStr(channel, text); }

void TracePrintUS(KelM2TuvTrace* channel, const KelUnicodeString& text) { PrintCStr(channel, text.ConvertToChar()); }

void OutPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VPrint(MainChannel(), true, format, args);
  va_end(args);
}

void OutPrintCStr(const char* text) { PrintCStr(MainChannel(), text); }

void OutPrintUS(const KelUnicodeString& text) { PrintCStr(MainChannel(), text.ConvertToChar()); }

void OutReplayUS(const KelUnicodeString& text) {
  // Evaluated once, so a first call made before the level is raised keeps replay off for good.
  static const bool replay = GetReplayTraceLevel() != 0;
  KelM2TuvTrace* channel = MainChannel();
  // Only the pointer is tested at this point, and no engine prefix is added, so the replay text
  // goes to the channel as given.
  if (replay && channel) channel->PrintCString(text.ConvertToChar());
}

void ErrPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  VPrint(ErrorChannel(), false, format, args);
  va_end(args);
}

// Unlike ErrPrintf, this shares PrintCStr with the main channel and so can start with the engine
// prefix.
void ErrPrintCStr(const char* text) { PrintCStr(ErrorChannel(), text); }

void ErrPrintUS(const KelUnicodeString& text) { PrintCStr(ErrorChannel(), text.ConvertToChar()); }

void OutCrvLimits(const char* prefix, const KelCrvLimits* limits, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Capturing by reference is enough, as PrintPieces calls the lambda before it returns and does
  // not keep it.
  PrintPieces(prefix, [&](KelM2TuvTrace* channel) {
    if (!limits) {
      channel->PrintCString("[NULL KelCrvLimits]");
      // Leaves only the lambda: the caller's formatted text still follows the null form.
      return;
    }
    // Limits from 0 to 1 read "sta : (0,0.000) end : (0,1.000)".
    channel->PrintCString("sta : ");
    PrintCrvParam(channel, limits->GetStartParam());
    channel->PrintCString(" end : ");
    PrintCrvParam(channel, limits->GetEndParam());
  }, format, args);
  va_end(args);
}

void OutCrvParam(const char* prefix, const KelCrvParam* param, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintPieces(prefix, [&](KelM2TuvTrace* channel) {
    if (!param) {
      channel->PrintCString("[NULL KelCrvParam]");
      return;
    }
    PrintCrvParam(channel, *param);
  }, format, args);
  va_end(args);
}

void OutGeometry(const char* prefix, KelGeometry* geometry, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintPieces(prefix, [&](KelM2TuvTrace* channel) {
    if (!geometry) {
      channel->PrintCString("[NULL KelGeometry]");
      return;
    }
    KelUnicodeString text;
    // Passes the pointer alone: nothing of the geometry's content is read here.
    AddStrAddress(geometry, text);
    channel->PrintCString(text.ConvertToChar());
  }, format, args);
  va_end(args);
}

void OutMathPoint(const char* prefix, const KelMathPoint* point, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintPieces(prefix, [&](KelM2TuvTrace* channel) {
    if (!point) {
      channel->PrintCString("[NULL KelMathPoint]");
      return;
    }
    KelUnicodeString text;
    // The layout of the coordinates is left to AddStrPoint; this function adds only the null form.
    AddStrPoint(*point, text);
    channel->PrintCString(text.ConvertToChar());
  }, format, args);
  va_end(args);
}

#include "KelM2TuvMergerTrace.h"

#include <cstdarg>

#include "KelM2TuvObject.h"
#include "KelXlatorTextBuilders.h"
#include "XlatorVsnprintf.h"

KelM2TuvMergerTrace::KelM2TuvMergerTrace(int printAccessible, int printInaccessible)
    : _printAccessible(printAccessible), _printInaccessible(printInaccessible) {}

KelM2TuvMergerTrace::~KelM2TuvMergerTrace() { _traced = nullptr; }

void KelM2TuvMergerTrace::Begin(const KelM2TuvObject* traced, const KelM2TuvObject* merger, const char* method) {
  _traced = traced;
  _objectText.Clear();
  if (traced) traced->TraceThis(_objectText, nullptr, nullptr);
  _header.Clear();
  if (merger) merger->TraceThis(_header, nullptr, nullptr);
  if (method) _header.Append(method);
  _phaseLabel.Clear();
  _slotLabel.Clear();
}

// A dead cell is printed by its address only: it must never be read.
void KelM2TuvMergerTrace::TraceCellStatus(const void* cell, bool accessible, bool deleted) {
  if (accessible ? !_printAccessible : !_printInaccessible) return;
  KelUnicodeString message;
  message.Append(_phaseLabel);
  message.Append(" ");
  message.Append(_slotLabel);
  message.Append(" ");
  AddStrAddress(cell, message);
  if (accessible) {
    message.Append(" : GevObject_accessible");
  } else {
    message.Append(" : GevObject_inaccessible");
    message.Append(deleted ? " : GevObject_deleted" : " : GevObject_not_deleted");
  }
  Write(message, accessible);
}

void KelM2TuvMergerTrace::Print(const char* format, ...) {
  char buffer[XlatorTraceLineBufferSize];
  va_list args;
  va_start(args, format);
  XlatorVsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  KelUnicodeString message(buffer);
  Write(message, true);
}

// Lines of accessible cells, and plain lines, go to the main channel when their printing is
// asked for; otherwise a line goes to the error channel when inaccessible cells are printed.
void KelM2TuvMergerTrace::Write(const KelUnicodeString& message, bool accessibleLine) {
  KelUnicodeString line(_objectText);
  line.Append(" : ");
  line.Append(_header);
  line.Append(message);
  line.Append("\n");
  if (_printAccessible && accessibleLine) {
    KelM2TuvObject::OutStr(line);
    return;
  }
  if (_printInaccessible) KelM2TuvObject::ErrStr(line);
}

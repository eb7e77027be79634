#pragma once
#include "KelUnicodeString.h"

class KelM2TuvObject;

// The trace of the merges of confused v-edges, one per engine (made by the engine's
// GetOrMakeMergerTrace and deleted with it), so that the mergers, which live for one call,
// write under one header.
//
// Two integers, given by the merger that first asked for the trace: the first lets lines and
// accessible cells be printed (to the main channel), the second inaccessible cells (to the
// error channel when the first is 0).
class KelM2TuvMergerTrace {
 public:
  KelM2TuvMergerTrace(int printAccessible, int printInaccessible);
  virtual ~KelM2TuvMergerTrace();
  KelM2TuvMergerTrace(const KelM2TuvMergerTrace&) = delete;
  KelM2TuvMergerTrace& operator=(const KelM2TuvMergerTrace&) = delete;

  // Records the traced object and its text, and a header of the merger's text and the
  // method; the phase and slot labels are emptied.
  void Begin(const KelM2TuvObject* traced, const KelM2TuvObject* merger, const char* method);
  // The cell's address and whether it is accessible, else whether it was deleted, under the
  // current phase and slot labels; printed only as the two integers allow.
  void TraceCellStatus(const void* cell, bool accessible, bool deleted);
  // The object text, " : ", the header and the message (at most 1999 characters), then a
  // new line.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void SetPhaseLabel(const char* label) { _phaseLabel = label ? label : ""; }
  void SetSlotLabel(const char* label) { _slotLabel = label ? label : ""; }
  const KelUnicodeString& GetHeader() const { return _header; }
  const KelUnicodeString& GetPhaseLabel() const { return _phaseLabel; }
  const KelUnicodeString& GetSlotLabel() const { return _slotLabel; }
  const KelM2TuvObject* GetTraced() const { return _traced; }
  int GetPrintAccessible() const { return _printAccessible; }
  int GetPrintInaccessible() const { return _printInaccessible; }

 private:
  void Write(const KelUnicodeString& message, bool accessibleLine);

  const KelM2TuvObject* _traced = nullptr;  // not owned
  KelUnicodeString _objectText;
  KelUnicodeString _header;
  KelUnicodeString _phaseLabel;
  KelUnicodeString _slotLabel;
  int _printAccessible;
  int _printInaccessible;
};

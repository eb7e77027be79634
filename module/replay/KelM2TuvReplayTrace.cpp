/*
 * Prints a begin and an end line around an operation and value lines between them, each asking the
 * trace level anew. Names and end texts are kept as bare pointers, so they must outlive the trace
 * object.
 */
#include "KelM2TuvReplayTrace.h"

#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"

KelM2TuvReplayTrace::KelM2TuvReplayTrace(const char* name) : _name(name) {
  if (IsOn()) OutPrintf("M2Tuv_GevReplay::%s BEGIN {\n", _name);
}

KelM2TuvReplayTrace::~KelM2TuvReplayTrace() {
  if (!IsOn()) return;
  if (_end)
    OutPrintf("M2Tuv_GevReplay::%s END (%s) }\n", _name, _end);
  else
    OutPrintf("M2Tuv_GevReplay::%s END }\n", _name);
}

bool KelM2TuvReplayTrace::IsOn() { return GetReplayTraceLevel() != 0; }

void KelM2TuvReplayTrace::Text(const char* text) {
  if (IsOn()) OutPrintCStr(text);
}

void KelM2TuvReplayTrace::Line(const char* label, int value) {
  if (IsOn()) OutPrintf("%s%d\n", label, value);
}

void KelM2TuvReplayTrace::Line(const char* label, double value) {
  // 17 significant digits are enough to give back the same double.
  if (IsOn()) OutPrintf("%s%.17g\n", label, value);
}

void KelM2TuvReplayTrace::Line(const char* label, const char* value) {
  if (IsOn()) OutPrintf("%s%s\n", label, value ? value : "");
}

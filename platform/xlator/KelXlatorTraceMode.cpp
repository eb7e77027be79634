/*
 * Keeps each flag in a function-local static reached by reference, so that a setter and its getter
 * share one variable.
 */
#include "KelXlatorTraceMode.h"

namespace {
bool& NoRef() {
  static bool on = false;
  return on;
}
bool& NoAdr() {
  static bool on = false;
  return on;
}
}  // namespace

void KelXlatorTraceModeNOREFset(bool on) { NoRef() = on; }
bool KelXlatorTraceModeNOREFget() { return NoRef(); }
void KelXlatorTraceModeNOADRset(bool on) { NoAdr() = on; }
bool KelXlatorTraceModeNOADRget() { return NoAdr(); }

/*
 * Holds the one table behind a static pointer that is null whenever no table exists.
 */
#include "KelXlatorVars.h"

namespace {
KelXlatorVars*& Singleton() {
  static KelXlatorVars* vars = nullptr;
  return vars;
}
}  // namespace

int KelXlatorVars::CreateVars() {
  if (Singleton()) return 0;
  Singleton() = new KelXlatorVars();
  return 1;
}

int KelXlatorVars::DeleteVars() {
  delete Singleton();
  // Without this reset CreateVars would take the stale pointer for an existing table.
  Singleton() = nullptr;
  return 0;
}

KelXlatorVars* KelXlatorVars::Get_KelXlatorVars() { return Singleton(); }

void KelXlatorVars::XTraceEnvs(KelXlatorTrace* trace) const { _envs.TraceEnvs_CStr(trace, "____KelXlatorVars::XTraceEnvs"); }

#pragma once
#include <memory>

#include "KelXlatorToolsEnvs.h"

class KelXlatorTrace;

// The translator's own switch table, beside those of its clients. This host's translator
// registers no switch of its own: the table, once made, is empty and its dump shows only the
// title lines. Clients test for it (Get_KelXlatorVars) before they dump it.
class KelXlatorVars {
 public:
  // Makes the table when missing; answers 1 when it was made, 0 when it existed.
  static int CreateVars();
  // Deletes it; answers 0.
  static int DeleteVars();
  static KelXlatorVars* Get_KelXlatorVars();

  void XTraceEnvs(KelXlatorTrace* trace) const;

 private:
  KelXlatorToolsEnvs _envs;
};

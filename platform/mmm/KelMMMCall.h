#pragma once
#include "GevTkCompatCtx.h"
#include "KelBridgeM2Tuv.h"

class KelMMMEngine;

// The guarded call into the module through which every M operation goes: nothing the
// module throws reaches the caller of the M-model library. A failed call answers false and
// hands its error to the engine given (which keeps it for the caller to read), or drops it
// when there is no engine.
class KelMMMCall {
 public:
  // Runs work(bridge) on the current bridge, loading the module first when no bridge is
  // installed.
  template <class Work>
  static bool Run(KelMMMEngine* engine, Work&& work) {
    KelBridgeM2Tuv* bridge = Bridge(engine);
    if (!bridge) return false;
    KelError* error = GevTkCompatCtx([&] { work(*bridge); });
    if (!error) return true;
    Report(engine, error);
    return false;
  }

  // Takes over the error's reference.
  static void Report(KelMMMEngine* engine, KelError* error);
  // The failure of an M object that has no implementation object (its creation failed).
  static void ReportNoImplementation(KelMMMEngine* engine, const char* what);

 private:
  static KelBridgeM2Tuv* Bridge(KelMMMEngine* engine);
};

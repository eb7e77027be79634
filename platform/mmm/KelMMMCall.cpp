/*
 * Fetches the bridge for Run and settles who gets an error: the engine keeps it, or without an
 * engine it is flushed.
 */
#include "KelMMMCall.h"

#include <string>

#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMModuleLoader.h"

void KelMMMCall::Report(KelMMMEngine* engine, KelError* error) {
  if (!error) return;
  if (engine)
    engine->RecordError(error);
  else
    error->Flush();
}

void KelMMMCall::ReportNoImplementation(KelMMMEngine* engine, const char* what) {
  Report(engine, new KelMMMError(KelMMMError::NoImplementation,
                                 std::string(what) + " has no implementation object in the module"));
}

KelBridgeM2Tuv* KelMMMCall::Bridge(KelMMMEngine* engine) {
  KelError* error = nullptr;
  KelBridgeM2Tuv* bridge = KelMMMModuleLoader::GetBridge(error);
  // Does nothing without an error; a null bridge then makes Run answer false.
  Report(engine, error);
  return bridge;
}

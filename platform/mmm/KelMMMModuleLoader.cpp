#include "KelMMMModuleLoader.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBridgeM2Tuv.h"
#include "KelMMMError.h"

namespace {
std::string LoaderText() {
  const char* text = dlerror();
  return text ? text : "";
}
}  // namespace

KelError* KelMMMModuleLoader::LoadAndInit(const char* soname, const char* entryPoint) {
  // The module stays loaded for the life of the process: its bridge and the objects it made
  // live until then.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return new KelMMMError(KelMMMError::ModuleNotLoaded,
                           std::string("cannot load ") + soname + ": " + LoaderText());
  dlerror();
  void* symbol = dlsym(library, entryPoint);
  if (!symbol)
    return new KelMMMError(KelMMMError::EntryPointMissing,
                           std::string(soname) + " has no entry point " + entryPoint + ": " + LoaderText());
  using EntryPoint = void (*)();
  EntryPoint init = reinterpret_cast<EntryPoint>(symbol);
  return GevTkCompatCtx([init] { init(); });
}

KelBridgeM2Tuv* KelMMMModuleLoader::GetBridge(KelError*& error) {
  error = nullptr;
  if (KelBridgeM2Tuv* bridge = KelBridgeM2Tuv::GetM2TuvImplement()) return bridge;
  // The failure of the one load is kept for the life of the process and handed out again to
  // every caller that finds no bridge.
  static std::once_flag once;
  static KelError* failure = nullptr;
  std::call_once(once, [] { failure = LoadAndInit(ModuleSoname, EntryPointName); });
  if (KelBridgeM2Tuv* bridge = KelBridgeM2Tuv::GetM2TuvImplement()) return bridge;
  if (failure) {
    failure->AddRef();
    error = failure;
  } else {
    error = new KelMMMError(KelMMMError::NoBridge, "no bridge to the migration module is installed");
  }
  return nullptr;
}

#include "KelMMMModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBridgeM2Tuv.h"
#include "KelFillDictionary.h"
#include "KelMMMError.h"

namespace {
std::string LoaderText() {
  const char* text = dlerror();
  return text ? text : "";
}

// The module is installed beside this library: look there first, by the folder this library
// was loaded from, and only then through the loader's own search (RUNPATH, the system's
// folders). A loader that intercepts dlopen, as the sanitizers' does, would otherwise search
// from its own object and miss our RUNPATH. No part of the path comes from the environment.
void* OpenBesideThisLibrary(const char* soname) {
  if (std::strchr(soname, '/')) return nullptr;
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&KelMMMModuleLoader::LoadAndInit), &info) || !info.dli_fname) return nullptr;
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return nullptr;
  path.replace(slash + 1, std::string::npos, soname);
  if (access(path.c_str(), R_OK) != 0) return nullptr;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
// The link editor bounds a section whose name is an identifier with these two symbols.
void ReadRegistrationTable(void* library) {
  const std::string section = KelMMMModuleLoader::RegistrationSection;
  dlerror();
  void* begin = dlsym(library, ("__start_" + section).c_str());
  void* end = dlsym(library, ("__stop_" + section).c_str());
  if (!begin || !end) return;
  KelFillDictionary::RunRegistrationTable(static_cast<const KelRegistrationFunction*>(begin),
                                          static_cast<const KelRegistrationFunction*>(end));
}
}  // namespace

void* KelMMMModuleLoader::Open(const char* soname, KelError*& error) {
  error = nullptr;
  // The module stays loaded for the life of the process: its bridge and the objects it made
  // live until then.
  if (!soname) {
    error = new KelMMMError(KelMMMError::ModuleNotLoaded, "no module name");
    return nullptr;
  }
  void* library = OpenBesideThisLibrary(soname);
  if (!library) library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = new KelMMMError(KelMMMError::ModuleNotLoaded, std::string("cannot load ") + soname + ": " + LoaderText());
    return nullptr;
  }
  if (KelError* failure = GevTkCompatCtx([library] { ReadRegistrationTable(library); })) {
    error = failure;
    return nullptr;
  }
  return library;
}

void* KelMMMModuleLoader::GetModule(KelError*& error) {
  error = nullptr;
  static std::once_flag once;
  static void* module = nullptr;
  static KelError* failure = nullptr;
  std::call_once(once, [] { module = Open(ModuleSoname, failure); });
  if (!module && failure) {
    failure->AddRef();
    error = failure;
  }
  return module;
}

KelError* KelMMMModuleLoader::LoadAndInit(const char* soname, const char* entryPoint) {
  KelError* error = nullptr;
  void* library = Open(soname, error);
  if (!library) return error;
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

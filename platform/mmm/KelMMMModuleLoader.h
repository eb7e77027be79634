#pragma once
class KelBridgeM2Tuv;
class KelError;

// Finds the bridge through which the M objects reach the migration module. When no bridge is
// installed, the module's library is loaded by its soname and its entry point, which installs
// the module's bridge, is called: once per process, whatever the outcome, so that a failure
// is not retried on every call. The library is found through this library's RUNPATH or the
// system's library path; no path is taken from anywhere else.
//
// Whenever a module is loaded, the object dictionary reads its registration table (the section
// "zmrom", found through the bounds the link editor gives it) before anything else of the
// module is called.
class KelMMMModuleLoader {
 public:
  static constexpr const char* ModuleSoname = "libKelM2Tuv.so.1";
  static constexpr const char* EntryPointName = "KelBridgeM2TuvINIT";
  static constexpr const char* RegistrationSection = "zmrom";

  // The current bridge. Null when there is none and the module could not install one; error
  // then receives a new error saying why, which the caller owns.
  static KelBridgeM2Tuv* GetBridge(KelError*& error);

  // Loads the library of the soname and calls its entry point. Answers null when both went
  // through, else a new error saying which failed (the loader's own text included).
  static KelError* LoadAndInit(const char* soname, const char* entryPoint);

  // The migration module's library, loaded (and its registration table read) once per process
  // whatever the outcome; null when it cannot be loaded, error then receiving a new error that
  // the caller owns. The bridge is not installed by this.
  static void* GetModule(KelError*& error);

 private:
  // Loads the library of the soname and has the dictionary read its registration table.
  static void* Open(const char* soname, KelError*& error);
};

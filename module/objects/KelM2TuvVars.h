#pragma once

class KelXlatorToolsEnvs;
class KelM2TuvTrace;

// The module's environment switches. Each switch is a process-wide variable, a static member
// named after its environment variable (KelM2TuvVars::KelM2TuvTracesActive), that holds its
// default until the table registers it with the toolkit's switch registry, which reads the
// environment once. The rows are in KelM2TuvVarsTable.h. Code reads the members directly or,
// where a switch is chosen at run time, by name (GetInt, GetText, GetReal).
//
// The table is made once per process (CreateVars, from the first engine) and deleted with
// the engine (DeleteVars); the variables keep their values for the rest of the process.
class KelM2TuvVars {
 public:
#define KEL_M2TUV_INT(group, name, value) static int name;
#define KEL_M2TUV_TEXT(group, name) static const char* name;
#define KEL_M2TUV_REAL(group, name, value) static double name;
#include "KelM2TuvVarsTable.h"
#undef KEL_M2TUV_INT
#undef KEL_M2TUV_TEXT
#undef KEL_M2TUV_REAL

  // The four values computed from switches and written by the engine's modes.
  static int KelM2TuvDXSplitSurf;
  static int KelM2TuvExoticManager;
  static int KelM2TuvGeometryOnly;
  static int KelM2TuvLMFMigrateDoneValue;

  static constexpr int NbSwitches = 196;

  // Makes the singleton and registers every switch; 0 when it exists already, else 1.
  static int CreateVars();
  // Deletes the singleton and its registry; the switch variables keep their values. 0.
  static int DeleteVars();
  // What an engine's initialisation does: the first time in the process, CreateVars; later,
  // only a refresh of the computed values on a temporary table (AddComputedVars without
  // force), so that a computed value registered before starts the engine at 0.
  static void InitForEngine();

  KelM2TuvVars();
  ~KelM2TuvVars();
  KelM2TuvVars(const KelM2TuvVars&) = delete;
  KelM2TuvVars& operator=(const KelM2TuvVars&) = delete;

  int GetActiveNotStandard() const;
  // Every registered switch with its value, under "____KelM2TuvVars::MTraceEnvs".
  void MTraceEnvs(KelM2TuvTrace* channel) const;
  // Registers the computed values when force is set or their last registration answered 0;
  // otherwise sets them to 0.
  void AddComputedVars(bool force);
  KelXlatorToolsEnvs* GetRegistry() const { return _envs; }

  static int GetDXSplitSurf() { return KelM2TuvDXSplitSurf; }
  static int GetExoticManager() { return KelM2TuvExoticManager; }
  static int GetGeometryOnly() { return KelM2TuvGeometryOnly; }
  static int GetLMFMigrateDoneValue() { return KelM2TuvLMFMigrateDoneValue; }

  // A switch or computed value by name, with or without the "KelM2TuvVars::" prefix. A name
  // that is not in the table, or names a switch of another kind, is a fault of the module
  // and goes to the fatal routine.
  static int GetInt(const char* name);
  static const char* GetText(const char* name);
  static double GetReal(const char* name);

 private:
  static bool IsGroupActive(int group);
  void RegisterSwitches();

  KelXlatorToolsEnvs* _envs;  // owned
};

// The singleton; null before CreateVars and after DeleteVars.
KelM2TuvVars* Get_KelM2TuvVars();

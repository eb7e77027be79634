#pragma once
#include "KelM2TuvVars.h"

// Every switch of the module, and the four values computed from them, as they stood when the
// snapshot was taken, put back when it goes. A test that sets switches for one case (a row of
// a table, a fixture, a step of a sequence) holds one, so that what follows finds the switches
// as they were, whatever the case changed and however it ended.
class KelM2TuvSwitchSnapshot {
 public:
  KelM2TuvSwitchSnapshot() {
#define KEL_M2TUV_INT(group, name, value) _saved.name = KelM2TuvVars::name;
#define KEL_M2TUV_TEXT(group, name) _saved.name = KelM2TuvVars::name;
#define KEL_M2TUV_REAL(group, name, value) _saved.name = KelM2TuvVars::name;
#include "KelM2TuvVarsTable.h"
#undef KEL_M2TUV_INT
#undef KEL_M2TUV_TEXT
#undef KEL_M2TUV_REAL
    _saved.KelM2TuvDXSplitSurf = KelM2TuvVars::KelM2TuvDXSplitSurf;
    _saved.KelM2TuvExoticManager = KelM2TuvVars::KelM2TuvExoticManager;
    _saved.KelM2TuvGeometryOnly = KelM2TuvVars::KelM2TuvGeometryOnly;
    _saved.KelM2TuvLMFMigrateDoneValue = KelM2TuvVars::KelM2TuvLMFMigrateDoneValue;
  }
  ~KelM2TuvSwitchSnapshot() {
#define KEL_M2TUV_INT(group, name, value) KelM2TuvVars::name = _saved.name;
#define KEL_M2TUV_TEXT(group, name) KelM2TuvVars::name = _saved.name;
#define KEL_M2TUV_REAL(group, name, value) KelM2TuvVars::name = _saved.name;
#include "KelM2TuvVarsTable.h"
#undef KEL_M2TUV_INT
#undef KEL_M2TUV_TEXT
#undef KEL_M2TUV_REAL
    KelM2TuvVars::KelM2TuvDXSplitSurf = _saved.KelM2TuvDXSplitSurf;
    KelM2TuvVars::KelM2TuvExoticManager = _saved.KelM2TuvExoticManager;
    KelM2TuvVars::KelM2TuvGeometryOnly = _saved.KelM2TuvGeometryOnly;
    KelM2TuvVars::KelM2TuvLMFMigrateDoneValue = _saved.KelM2TuvLMFMigrateDoneValue;
  }
  KelM2TuvSwitchSnapshot(const KelM2TuvSwitchSnapshot&) = delete;
  KelM2TuvSwitchSnapshot& operator=(const KelM2TuvSwitchSnapshot&) = delete;

 private:
  struct Values {
#define KEL_M2TUV_INT(group, name, value) int name;
#define KEL_M2TUV_TEXT(group, name) const char* name;
#define KEL_M2TUV_REAL(group, name, value) double name;
#include "KelM2TuvVarsTable.h"
#undef KEL_M2TUV_INT
#undef KEL_M2TUV_TEXT
#undef KEL_M2TUV_REAL
    int KelM2TuvDXSplitSurf;
    int KelM2TuvExoticManager;
    int KelM2TuvGeometryOnly;
    int KelM2TuvLMFMigrateDoneValue;
  };
  Values _saved;
};

// The engine's modes: the keywords a translator sets, the switches each one assigns, and the
// process-wide switches read once from the environment.
#include <cstdlib>
#include <cstring>

#include "KelGetEnv.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"

namespace {

// Turns mode keywords into switch values and records them in the engine's _modes, which GetModes
// and IsPimImport read back. SetMode notes two switches as they stand, then applies the general
// keywords, the edge curve mode and, for one keyword, the intersection curve mode. This value and
// the KelM2TuvVars switches are shared by the engines of the process, while _modes belongs to one
// engine. The static queries at the end depend on the environment alone.
int PimImportValue = 0;

bool Is(const char* keyword, const char* name) { return std::strcmp(keyword, name) == 0; }

// The fallback serves only when the variable is missing: text that does not start with a number,
// such as "abc", gives 0, not the fallback.
int EnvironmentInt(const char* name, int unset) {
  const char* text = KelGetEnv(name);
  return text ? std::atoi(text) : unset;
}

}  // namespace

int KelM2TuvEngine::GetPimImportValue() { return PimImportValue; }

void KelM2TuvEngine::SetMode(const char* keyword) {
  if (!keyword) return;
  // Both switches are read before a keyword is applied, so the steps below decide on the values at
  // entry, whatever was assigned in between.
  const int cecAtEntry = KelM2TuvVars::KelMMMCEC;
  const int cicAtEntry = KelM2TuvVars::KelM2TuvCMCCIC;
  ApplyModeKeyword(keyword);
  ApplyEdgeCurveMode(keyword, cecAtEntry);
  if (Is(keyword, "COMPUTE_INTCURVES")) ApplyIntersectionCurveMode(cicAtEntry);
}

void KelM2TuvEngine::ApplyModeKeyword(const char* keyword) {
  // A switch that says "let the mode decide" (-1) is set to 0, the others to the mode's value.
  auto decide = [this](const char* mode, const char* name, int& var, int value) {
    if (var == -1)
      _modes.UpdateMode2(mode, name, var, 0);
    else
      _modes.UpdateMode1(mode, name, var, value);
  };
  // The order of the branches counts: when KelM2TuvExoticManagerUG is nonzero, the second branch
  // takes every keyword but KelM2TuvDXSplitSurf, and the tests after it are not reached.
  if (Is(keyword, "KelM2TuvDXSplitSurf")) {
    _modes.UpdateMode1("KelM2TuvDXSplitSurf", "KelM2TuvDXSplitSurf", KelM2TuvVars::KelM2TuvDXSplitSurf, 1);
  } else if (Is(keyword, "IGES143") || KelM2TuvVars::KelM2TuvExoticManagerUG != 0) {
    if (KelM2TuvVars::KelM2TuvExoticManager143 != 0)
      _modes.UpdateMode1("IGES143", "KelM2TuvExoticManager", KelM2TuvVars::KelM2TuvExoticManager, 1);
  } else if (Is(keyword, "XCAD_VANTIX_PARASOLID")) {
    _parasolidMode = 1;
    decide("XCAD_VANTIX_PARASOLID", "KelM2TuvCONFCRVGevTOL", KelM2TuvVars::KelM2TuvCONFCRVGevTOL, 1);
    decide("XCAD_VANTIX_PARASOLID", "KelM2TuvPCMBEST", KelM2TuvVars::KelM2TuvPCMBEST, 1);
    // Unlike the two switches above, this one is left alone unless it is -1.
    if (KelM2TuvVars::KelM2TuvNONMAN == -1)
      _modes.UpdateMode2("XCAD_VANTIX_PARASOLID", "KelM2TuvNONMAN", KelM2TuvVars::KelM2TuvNONMAN, 0);
  } else if (Is(keyword, "GeometryOnly") || Is(keyword, "ResetGeometryOnly")) {
    _modes.UpdateMode1("GeometryOnly", "KelM2TuvGeometryOnly", KelM2TuvVars::KelM2TuvGeometryOnly,
                       Is(keyword, "GeometryOnly") ? 1 : 0);
  } else if (Is(keyword, "LMFMigrateDone") || Is(keyword, "LMFMigrateNotDone")) {
    _modes.UpdateMode1("LMFMigrateDone", "KelM2TuvLMFMigrateDoneValue", KelM2TuvVars::KelM2TuvLMFMigrateDoneValue,
                       Is(keyword, "LMFMigrateDone") ? 1 : 0);
  } else if (Is(keyword, "CheckWiresInternalGap") || Is(keyword, "NoCheckWiresInternalGap")) {
    _modes.UpdateMode1(keyword, "KelM2TuvCheckWiresInternalGap", KelM2TuvVars::KelM2TuvCheckWiresInternalGap,
                       Is(keyword, "CheckWiresInternalGap") ? 1 : 0);
  } else if (Is(keyword, "KelM2TuvUnstream")) {
    _modes.UpdateMode1("KelM2TuvUnstream", "KelM2TuvUnstream", KelM2TuvVars::KelM2TuvUnstream, 1);
  } else if (Is(keyword, "KelM2TuvModeImportPim")) {
    _modes.UpdateMode1("KelM2TuvModeImportPim", "PimImport", PimImportValue, 1);
    SetOnSpecMPC(1);
  }
}

void KelM2TuvEngine::ApplyEdgeCurveMode(const char* keyword, int cecAtEntry) {
  // This runs for every keyword, not just IMPORT_EDGECURVES. A switch at -1 on entry gets 0, and
  // the early return leaves _importEdgeCurves as it was.
  if (cecAtEntry == -1) {
    _modes.UpdateMode2("IMPORT_EDGECURVES", "KelMMMCEC", KelM2TuvVars::KelMMMCEC, 0);
    return;
  }
  if (!Is(keyword, "IMPORT_EDGECURVES")) return;
  _modes.UpdateMode1("IMPORT_EDGECURVES", "KelMMMCEC", KelM2TuvVars::KelMMMCEC, 1);
  _importEdgeCurves = 1;
}

void KelM2TuvEngine::ApplyIntersectionCurveMode(int cicAtEntry) {
  // An entry value of -1 gives 0, 0 gives 1, and a positive value such as 3 is kept. The result
  // goes to the engine's field; KelM2TuvCMCCIC itself is not written here.
  const int mode = cicAtEntry == -1 ? 0 : (cicAtEntry < 1 ? 1 : cicAtEntry);
  _modes.UpdateMode2("COMPUTE_INTCURVES", "_field_Transfo_CMCCIC_ENG", _transfoCMCCIC, mode);
  Set_Transfo_CMCCIC_ENG(_transfoCMCCIC);
  if (!IsErrTraceActive()) return;
  TraceModeCIC("KelM2TuvEngine::SetMode(COMPUTE_INTCURVES) : _modeCIC_");
  ErrPrintCStr("KelM2TuvEngine::SetMode : COMPUTE_INTCURVES : 1\n");
}

void KelM2TuvEngine::GetModes(KelListValKelUnicodeString& modes) const {
  modes.RemoveAll();
  for (int i = 1; i <= _modes.Count(); ++i) modes.Append(_modes.Get(i));
}

short KelM2TuvEngine::IsPimImport() const {
  // The first call fixes the answer for the whole process, so the keyword must be set before it.
  static const short pim = _modes.Has("KelM2TuvModeImportPim") ? 1 : 0;
  return pim;
}

int KelM2TuvEngine::IsExplicitCheckIntegrationActive() {
  // Like the three queries below, this reads the environment at its first call only; a later
  // change of the variable is not seen.
  static const int value = EnvironmentInt("KelM2TuvTuv_ExplicitCheckIntegration", 1);
  return value;
}

int KelM2TuvEngine::IsInternalModeActive() {
  static const int value = EnvironmentInt("KelM2TuvTuv_CommercialMode", 1);
  return value;
}

int KelM2TuvEngine::IsSpecificSelfIntersectionProcessInactiv() {
  static const int value = EnvironmentInt("KelM2Tuv_SpecificSelfIntersectionProcess", 0);
  return value;
}

int KelM2TuvEngine::IsThinFaceActive() {
  static const int value = EnvironmentInt("KelM2Tuv_ActiveThinFace", 1);
  return value;
}

/*
 * Combines the host's debug mode, the state of a channel and the trace switches into yes-or-no
 * answers and levels. Queries about the main channel go through IsMainActive, and GetTraceLevel
 * turns its refusal into level 0, which fails every threshold here.
 */
#include "KelM2TuvTraceLevel.h"

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"

namespace {

constexpr int DetailLevel = 2;
constexpr int DumperLevel = 200;
constexpr int ReplayLevel = 300;

bool IsChannelActive(KelM2TuvTrace* channel) { return channel && channel->IsActive(); }

bool IsMainActive() { return KelMathDebug::IsActive() && IsChannelActive(KelM2TuvTraceChannels::GetTrace()); }

int MethodThreshold() {
  static const int threshold = KelM2TuvVars::KelM2TuvTraceMETHOD;
  return threshold;
}

}  // namespace

bool IsErrTraceActive() {
  return KelMathDebug::IsActive() && IsChannelActive(KelM2TuvTraceChannels::GetErrorTrace());
}

int GetTraceLevel() { return IsMainActive() ? KelM2TuvVars::KelM2TuvTracesActive : 0; }

bool IsTraceLevel2() { return GetTraceLevel() >= DetailLevel; }

int GetReplayTraceLevel() {
  int level = GetTraceLevel();
  return level >= ReplayLevel ? level : 0;
}

bool IsMethodTraceActive() {
  // Reads the switch directly because method lines depend on the error channel: they can be on
  // while GetTraceLevel answers 0.
  return IsErrTraceActive() && KelM2TuvVars::KelM2TuvTracesActive >= MethodThreshold();
}

bool IsDumperTraceActive() {
  int level = GetTraceLevel();
  // Level 0 ends the query here, so neither the dumper switch nor the MTREE bit turns dumps on
  // alone.
  if (level == 0) return false;
  if (KelM2TuvVars::KelM2TuvTraceDUMPER != 0 || level >= DumperLevel) return true;
  return KelM2TuvTraceModeMTREEget();
}

KelXlatorTrace* GetActiveXlatorTrace() {
  return IsMainActive() ? KelM2TuvTraceChannels::GetTrace()->GetXltTrace() : nullptr;
}

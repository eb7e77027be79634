#pragma once
#include <string>

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"

// The module's two console channels, made active in debug mode, with what they print
// captured for the test to compare.
struct KelM2TuvTraceCapture {
  std::string out, err;
  KelM2TuvTraceCapture() {
    KelMathDebug::SetActive(true);
    KelM2TuvVars::KelM2TuvTracesActive = 1;
    KelM2TuvTraceChannels::TracesInit();
    KelM2TuvTraceChannels::GetTrace()->GetSysTrace()->SetCapture(&out);
    KelM2TuvTraceChannels::GetErrorTrace()->GetSysTrace()->SetCapture(&err);
  }
  ~KelM2TuvTraceCapture() {
    KelM2TuvTraceChannels::GetTrace()->GetSysTrace()->SetCapture(nullptr);
    KelM2TuvTraceChannels::GetErrorTrace()->GetSysTrace()->SetCapture(nullptr);
  }
  void Clear() { out.clear(); err.clear(); }
};

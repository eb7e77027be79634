#pragma once
#include <functional>

// Runs a dump or diagnosis that only traces, in a guarded block: whatever it throws is
// written to the error trace with what, and released, so that a trace never changes a result.
void KelM2TuvTraceOnly(const char* what, const std::function<void()>& trace);

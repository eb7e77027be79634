#pragma once
class KelXlatorTrace;

// How much the module traces. The level is the switch "KelM2TuvTracesActive", read at each
// query; every query also needs the host's debug mode and an active channel, so that outside
// the debug mode no level-dependent text is even built.
//   2 and more     detailed traces
//   "KelM2TuvTraceMETHOD" (default 10, read once per process) and more: method lines
//   200 and more   tree dumps
//   300 and more   replay traces
bool IsErrTraceActive();
// The level, or 0.
int GetTraceLevel();
bool IsTraceLevel2();
// The level when it reaches the replay threshold, else 0.
int GetReplayTraceLevel();
bool IsMethodTraceActive();
bool IsDumperTraceActive();
// The translator trace of the main channel while it prints, else null.
KelXlatorTrace* GetActiveXlatorTrace();

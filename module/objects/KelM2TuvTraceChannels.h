#pragma once
#include <string>

class KelM2TuvTrace;

// The module's two process-wide trace channels: the main one, "M2ToTuv" in the category
// "Interoperability", and the error one, "M2ToTuvError" in "Interoperability errors"; both
// may be one channel. The first engine of the process makes them from the trace switches
// (TracesInit) and they live until process exit, so that a later change of those switches
// changes nothing.
//
// Layouts ("KelM2TuvTracesInFile"): 1 both to files, silent; 2 one channel to one file; 3 each
// to its file; 4 one channel appending to a log file; otherwise console channels, the main
// one active only when some trace is asked for. Files go under the debug directory.
class KelM2TuvTraceChannels {
 public:
  // Deletes any channels and makes them anew from the switches; registers DeleteTraces at
  // process exit. Answers 1.
  static int TracesInit();
  // Answers 0.
  static int DeleteTraces();
  static KelM2TuvTrace* GetTrace();
  static KelM2TuvTrace* GetErrorTrace();

  // File names of the channels for a trace name (null when not set) and a layout.
  static std::string OutFileName(const char* traceName, int layout);
  static std::string ErrFileName(const char* traceName);
  static std::string LogFileName(const char* traceName, const char* logName);
};

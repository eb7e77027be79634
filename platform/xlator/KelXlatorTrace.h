#pragma once
#include <memory>
#include <string>

#include "KelTrace.h"
#include "KelUnicodeString.h"

// Kinds of translator trace. 1 and 2 are console traces (standard error), 1 for the running
// account and 2 for errors; 3 writes a file made anew by the run; 4 is a log file that keeps
// what earlier runs wrote.
enum KelXlatorTraceType {
  KelXlatorTraceTypeUndefined = 0,
  KelXlatorTraceTypeOut = 1,
  KelXlatorTraceTypeErr = 2,
  KelXlatorTraceTypeFile = 3,
  KelXlatorTraceTypeLog = 4
};

// A named trace of the translator toolkit, in a category, over a system trace (KelTrace).
// It prints while its activation is not 0 and the host's debug mode is on; a test that reads
// a trace without the debug mode lifts the second condition (SetDebugModeRequired).
// A file name is cleaned and placed under the debug directory (KelXlatorDebugDir): the base
// name is the cleaned name, the full name its path. Without a file name the trace writes to
// standard error.
class KelXlatorTrace {
 public:
  KelXlatorTrace(int activation, KelXlatorTraceType type, const char* name);
  KelXlatorTrace(const char* name, const char* category, int activation, KelXlatorTraceType type,
                 const char* fileName);
  KelXlatorTrace(const KelXlatorTrace&) = delete;
  KelXlatorTrace& operator=(const KelXlatorTrace&) = delete;

  bool IsActive() const;
  // Prints the text when active; answers the number of characters printed, else 0.
  int PrintCString(const char* text);

  int GetActivation() const { return _activation; }
  void SetActivation(int activation) { _activation = activation; }
  void SetDebugModeRequired(bool required) { _debugModeRequired = required; }

  const char* GetName() const { return _name.c_str(); }
  const char* GetCategory() const { return _category.c_str(); }
  KelXlatorTraceType GetType() const { return _type; }
  // Empty without a file.
  const KelUnicodeString& GetBaseFileName() const { return _baseFileName; }
  const KelUnicodeString& GetFullFileName() const { return _fullFileName; }

  KelTrace* GetSysTrace() const { return _sysTrace.get(); }

 private:
  std::string _name;
  std::string _category;
  int _activation;
  KelXlatorTraceType _type;
  bool _debugModeRequired = true;
  KelUnicodeString _baseFileName;
  KelUnicodeString _fullFileName;
  std::unique_ptr<KelTrace> _sysTrace;
};

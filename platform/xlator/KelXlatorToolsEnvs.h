#pragma once
#include <string>
#include <vector>

class KelXlatorTrace;

// The toolkit's switch registry. A client registers each of its switches once: the registry
// reads the environment variable of that name at that moment, stores its value (or the given
// default when the variable is not set or cannot be read) in the client's variable, and keeps
// the entry for the switch dump. The variables belong to the client and keep their values
// when the registry goes; the texts stored in them live until the end of the process.
//
// Reading: an integer is a decimal number, optionally signed, within the range of int; a real
// is what strtod reads; blanks around either are allowed. Anything else leaves the default.
//
// Every entry takes the activity state current at its registration (Active). The dump and
// GetActiveNotStandard compare the variables' current values with the defaults.
class KelXlatorToolsEnvs {
 public:
  enum Kind { Int, Text, Real, Computed };

  struct Entry {
    std::string name;
    std::string traceName;
    Kind kind;
    bool active;
    int* intVar;
    const char** textVar;
    double* realVar;
    int intDefault;
    bool textDefaultSet;
    std::string textDefault;
    double realDefault;
  };

  // The real that says that a switch has no default: a value no switch is set to.
  static constexpr double NoDefaultDouble() { return -1.0e300; }

  void Active(int state) { _active = state; }
  int IsActive() const { return _active; }

  // Each answers 1 once the switch is registered, 0 for a missing name or variable.
  int AddInt(const char* name, int defaultValue, int* variable, const char* traceName);
  int AddChr(const char* name, const char* defaultValue, const char** variable, const char* traceName);
  // The default of a real is the value its variable holds now.
  int AddDouble(const char* name, double* variable, const char* traceName);
  // A computed value: stores value into the variable and records it under the trace name.
  int AddInt(int value, int defaultValue, int* variable, const char* traceName);

  // The number of active entries whose value differs from their default.
  int GetActiveNotStandard() const;
  // Writes the title, then one line per entry, to the trace:
  //   "<title> {", "<A|-> : <trace name> = <value>[ : NOT_STANDARD]" ..., "<title> }".
  // A text is written between double quotes, or as (null); a real without default as NoDefault.
  void TraceEnvs_CStr(KelXlatorTrace* trace, const char* title) const;

  int GetCount() const { return static_cast<int>(_entries.size()); }
  // 1-based; null out of range.
  const Entry* GetEntry(int position) const;

 private:
  static bool IsStandard(const Entry& entry);
  static std::string ValueText(const Entry& entry);
  Entry& NewEntry(const char* name, const char* traceName, Kind kind);

  int _active = 1;
  std::vector<Entry> _entries;
};

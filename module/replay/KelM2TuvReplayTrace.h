#pragma once

// The replay trace lines of an operation of the engine's replay operator, at the replay
// trace level only: "M2Tuv_GevReplay::<name> BEGIN {" on entry and "... END }" on every way
// out; and the lines of the values it writes or reads.
class KelM2TuvReplayTrace {
 public:
  explicit KelM2TuvReplayTrace(const char* name);
  ~KelM2TuvReplayTrace();
  KelM2TuvReplayTrace(const KelM2TuvReplayTrace&) = delete;
  KelM2TuvReplayTrace& operator=(const KelM2TuvReplayTrace&) = delete;

  // The end line ends with " END <how> }" in place of " END }".
  void SetEnd(const char* how) { _end = how; }

  static bool IsOn();
  static void Text(const char* text);
  static void Line(const char* label, int value);
  static void Line(const char* label, double value);
  static void Line(const char* label, const char* value);

 private:
  const char* _name;
  const char* _end = nullptr;
};

#pragma once
// The host's debug mode. It is off unless the environment variable "KEL_DEBUG" is set to a
// value other than "0" when it is first asked; a test may set it before (or after) that.
// Debug integers are environment variables read only while the debug mode is on.
class KelMathDebug {
 public:
  static bool IsActive();
  static void SetActive(bool active);
  // The integer value of name when the debug mode is on and the variable is set; 0 otherwise,
  // and 0 for a number beyond int.
  static int GetInt(const char* name);
  static constexpr const char* EnvironmentName = "KEL_DEBUG";
};

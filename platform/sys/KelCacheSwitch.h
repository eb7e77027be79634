#pragma once
// The one switch of every cache of the host and of the module (what they keep of an object
// between two questions about it, so as to answer the second without working it out again).
// The caches are on unless the environment variable "KelNoCache" is set to a value other than
// "0" when the switch is first asked; a test may set it before (or after) that. With the
// caches off every answer is worked out anew, and must be the same.
class KelCacheSwitch {
 public:
  static bool IsOn();
  static void SetOn(bool on);
  static constexpr const char* EnvironmentName = "KelNoCache";
};

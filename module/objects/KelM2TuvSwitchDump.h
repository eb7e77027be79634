#pragma once
class KelM2TuvModeKeywords;
class KelM2TuvVars;

// The dump of the switches and modes in force, made at an engine's first transfer: the
// registered switches with their values, the three trace-mode masks and the engine's mode
// keywords. It goes to the main channel when that prints, else to the error channel when
// some switch has a value other than its default.
class KelM2TuvSwitchDump {
 public:
  // Nothing before the switch table is made.
  static void DumpM2TuvVars(const KelM2TuvModeKeywords& modes);
  // The body of the dump, without its opening and closing lines; nothing for a null table
  // or null modes (no engine).
  static void DumpM2TuvVars_with_arg(KelM2TuvVars* vars, const KelM2TuvModeKeywords* modes);
  // The translator's own switches, on the main channel, when the translator has a table.
  static void DumpXlatVars();
};

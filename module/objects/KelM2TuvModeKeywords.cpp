/*
 * Assigns the switch that belongs to a keyword and keeps each keyword once. UpdateMode2 only
 * traces the old value and hands over to UpdateMode1, which assigns, records and then traces.
 * Assignment and recording happen whether or not the channel prints.
 */
#include "KelM2TuvModeKeywords.h"

#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"

namespace {

constexpr int FieldWidth = 22;

// Lines of the mode bookkeeping go to the main channel while it prints.
KelM2TuvTrace* ActiveMain() {
  KelM2TuvTrace* main = KelM2TuvTraceChannels::GetTrace();
  return (main && main->IsActive()) ? main : nullptr;
}

}  // namespace

void KelM2TuvModeKeywords::UpdateMode1(const char* keyword, const char* varName, int& var, int value) {
  if (!keyword) return;
  var = value;
  KelM2TuvTrace* main = ActiveMain();
  KelUnicodeString text;
  if (main && varName) {
    text.AppendPrintf("MODEMMM : KelM2TuvEngine::UpdateMode1 : mode %*s : assign : %*s = %d", FieldWidth,
                      keyword, FieldWidth, varName, value);
    text.AppendPrintf(" : add_mode %*s", FieldWidth, keyword);
  }
  // Asked before the append, since afterwards the keyword would be found and the trace would
  // report a new one as already activated.
  bool known = Has(keyword);
  if (!known) _keywords.Append(KelUnicodeString(keyword));
  if (!main) return;
  KelUnicodeString line;
  line.AppendPrintf(known ? "%s : (already_activated)\n" : "%s : mode_activated\n", text.c_str());
  main->PrintCUS(line);
}

void KelM2TuvModeKeywords::UpdateMode2(const char* keyword, const char* varName, int& var, int value) {
  KelM2TuvTrace* main = ActiveMain();
  // Must precede the call below, which overwrites var.
  if (main && keyword && varName) {
    KelUnicodeString line;
    line.AppendPrintf("MODEMMM : KelM2TuvEngine::UpdateMode2 : mode %*s : before : %*s = %d\n", FieldWidth,
                      keyword, FieldWidth, varName, var);
    main->PrintCUS(line);
  }
  UpdateMode1(keyword, varName, var, value);
}

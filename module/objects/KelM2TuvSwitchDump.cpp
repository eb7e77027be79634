/*
 * Prints the module's switches, trace-mode masks and mode keywords to a trace channel.
 * DumpM2TuvVars fetches the switch table itself and frames the text that DumpBody writes, while
 * DumpM2TuvVars_with_arg takes the table from its caller and adds no frame. Both let DumpChannel
 * choose the destination and print nothing when it finds none. DumpXlatVars has no such fallback.
 */
#include "KelM2TuvSwitchDump.h"

#include <cstdio>

#include "KelM2TuvModeKeywords.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVars.h"
#include "KelXlatorVars.h"

namespace {

void FlushStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
}

// With the main channel silent, a count of 0 from GetActiveNotStandard() gives null even if the
// error channel is active, and 1 or more gives the error channel.
KelM2TuvTrace* DumpChannel(const KelM2TuvVars& vars) {
  KelM2TuvTrace* main = KelM2TuvTraceChannels::GetTrace();
  if (main && main->IsActive()) return main;
  KelM2TuvTrace* error = KelM2TuvTraceChannels::GetErrorTrace();
  if (vars.GetActiveNotStandard() >= 1 && error && error->IsActive()) return error;
  return nullptr;
}

void DumpBody(KelM2TuvTrace* channel, const KelM2TuvVars& vars, const KelM2TuvModeKeywords& modes) {
  FlushStandardStreams();
  vars.MTraceEnvs(channel);
  KelM2TuvTraceModeDump(channel, KelM2TuvTraceModeDefGet(), "KelM2TuvTraceModeDef", true, nullptr, nullptr);
  KelM2TuvTraceModeDump(channel, KelM2TuvVars::KelM2TuvTraceMode, "KelM2TuvTraceMode", true, nullptr, nullptr);
  KelM2TuvTraceModeDump(channel, KelM2TuvTraceModeGet(), "KelM2TuvTraceModeCur", true, nullptr, nullptr);
  KelUnicodeString count;
  count.AppendPrintf("MODEMMM : nmode : %d\n", modes.Count());
  channel->PrintCUS(count);
  // Keywords are numbered from 1: a count of 2 prints mode [1] and mode [2], and a count of 0
  // leaves just the nmode line.
  for (int i = 1; i <= modes.Count(); ++i) {
    KelUnicodeString line;
    line.AppendPrintf("MODEMMM : mode [%d] : \"%s\"\n", i, modes.Get(i).c_str());
    channel->PrintCUS(line);
  }
}

}  // namespace

void KelM2TuvSwitchDump::DumpM2TuvVars(const KelM2TuvModeKeywords& modes) {
  KelM2TuvVars* vars = Get_KelM2TuvVars();
  if (!vars) return;
  // DumpBody flushes too, but only after the opening line is out; this earlier flush lets pending
  // standard output go ahead of that line.
  FlushStandardStreams();
  KelM2TuvTrace* channel = DumpChannel(*vars);
  if (!channel) return;
  channel->PrintCString("____KelM2TuvEngine::DumpM2TuvVars {\n");
  DumpBody(channel, *vars, modes);
  channel->PrintCString("____KelM2TuvEngine::DumpM2TuvVars }\n");
}

void KelM2TuvSwitchDump::DumpM2TuvVars_with_arg(KelM2TuvVars* vars, const KelM2TuvModeKeywords* modes) {
  if (!vars || !modes) return;
  if (KelM2TuvTrace* channel = DumpChannel(*vars)) DumpBody(channel, *vars, *modes);
}

void KelM2TuvSwitchDump::DumpXlatVars() {
  KelM2TuvTrace* main = KelM2TuvTraceChannels::GetTrace();
  KelXlatorVars* xlat = KelXlatorVars::Get_KelXlatorVars();
  // An active channel is known to have a translator trace, so GetXltTrace() below is not null.
  if (!main || !main->IsActive() || !xlat) return;
  main->PrintCString("____KelM2TuvEngine::DumpXlatVars() {\n");
  xlat->XTraceEnvs(main->GetXltTrace());
  main->PrintCString("____KelM2TuvEngine::DumpXlatVars() }\n");
}

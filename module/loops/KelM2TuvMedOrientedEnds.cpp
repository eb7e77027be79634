/*
 * Captures both ends of a MED as a loop runs along it, asking the MED once for the 3D points and
 * once for the patches and patch parameters, and can print them as one trace line.
 */
#include "KelM2TuvMedOrientedEnds.h"

#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelUnicodeString.h"

KelM2TuvMedOrientedEnds::KelM2TuvMedOrientedEnds(KelM2TuvEdge* med, KelM2TuvLoop* loop) {
  // With either argument null, _med stays null even if a MED was given.
  if (!med || !loop) return;
  _med = med;
  med->GetOrientedEndsMPT(loop, _megoe[0]._ved, _megoe[0]._mpt, _megoe[1]._ved, _megoe[1]._mpt);
  // Takes the same two _ved slots as the call before, so both calls must agree on which v-edge is
  // the start.
  med->GetOrientedEndsPAT(loop, _megoe[0]._ved, _megoe[0]._ppm, _megoe[0]._patch, _megoe[1]._ved, _megoe[1]._ppm,
                          _megoe[1]._patch);
}

void KelM2TuvMedOrientedEnds::Dump(const char* prefix) const {
  if (!GetActiveXlatorTrace()) return;
  KelUnicodeString text(prefix ? prefix : "");
  if (_med) _med->TraceThisNoData(text, " ", nullptr);
  for (int i = 0; i < 2; ++i) {
    const End& end = _megoe[i];
    text.AppendPrintf(" : _megoe[%d] : _ved ", i);
    // An end without a v-edge still prints its parameter and point.
    if (end._ved) KelM2TuvVEdgeServices::Get().AsObject(end._ved)->TraceThisNoData(text, nullptr, nullptr);
    // The raw parameter: a dump never stops on a position not computed yet.
    const KelSurParam& sp = end._ppm.GetSurParamRaw();
    text.AppendPrintf(" : _ppm.GetSp() (%.6f,%.6f)", sp.GetParamU(), sp.GetParamV());
    text.AppendPrintf(" : _mpt (%g,%g,%g)", end._mpt.x, end._mpt.y, end._mpt.z);
  }
  text.Append("\n");
  KelM2TuvObject::OutStr(text);
}

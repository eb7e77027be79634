// The move of a v-edge onto a neighbouring patch, and the debug save of its host edge.
#include "KelEdge.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvVEdge.h"
#include "KelMathDebug.h"
#include "KelUnicodeString.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelXlatorTextBuilders.h"

// A split host edge is shown through the edges it became, which are what the body holds.
void KelM2TuvVEdge::Dump2() {
  if (!KelMathDebug::IsActive()) return;
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  if (_splitEdges && _splitEdges->Size() > 0) {
    for (int i = 1; i <= _splitEdges->Size(); ++i)
      if (KelEdge* split = (*_splitEdges)[i]) collector->Append(split, nullptr);
    return;
  }
  if (!_edge) return;
  KelUnicodeString text("[===============Dump2 de KelM2TuvPCurve==========\n");
  text.Append("-----Topologie associee :\n");
  AddStrTypTag(_edge, text, nullptr, nullptr);  // "KelEdge #<tag>"
  AddStrAddress(_edge, text, " ", "\n");
  text.AppendPrintf("Ori/Geom %d", _edge->GetCurveOrientation());
  AddStrAddress(_edge->GetCurve(), text, " EdgeCurvePtr ", "\n");
  text.Append("-Pointeurs vers les PointOnEdgeCurve extremites :\n");
  AddStrAddress(_crvB ? GetPoec(0) : nullptr, text, "StartPtr ", "\n");
  AddStrAddress(_crvB ? GetPoec(1) : nullptr, text, "EndPtr ", "\n");
  text.Append("\n-----Infos sur l'objet de migration :\n");
  AddStrAddress(this, text, "KelM2TuvVEdge Vptr ", "\n");
  text.Append("==============================================]\n");
  collector->Append(_edge, text.ConvertToChar());
}

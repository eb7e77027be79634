#include "KelEdgeCurve.h"
#include "KelM2TuvCurveBuilder.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvVEdge.h"
#include "KelXlatorTextBuilders.h"

// The curve builder's v-edge half (declared with the builder): what it reads of the v-edge
// that owns it, so it is made on the v-edges' floor.

void KelM2TuvCurveBuilder::TraceData(KelUnicodeString& text) const {
  text.Append("_cec ");
  AddStrTag(_cec ? _cec->GetPersistentTag() : 0, text);
  text.AppendPrintf(" _ori %+d", _ori);
  if (_ved)
    _ved->TraceThisNoData(text, " _ved ", nullptr);
  else
    AddStrAddress(nullptr, text, " _ved ");
  AddStrPoecs(text, " ", nullptr);
}

int KelM2TuvCurveBuilder::CurrentLevel() const { return _ved ? GetLevelOf(_ved->GetMEdge()) : NoLevel; }

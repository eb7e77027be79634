#pragma once
#include "KelUnicodeString.h"

class KelCurve;

// The translator's one-line text of a curve, appended to text, for traces that must say which
// curve they speak of. The text is stable from run to run and reads
//   <class name> #<persistent tag> [<low>,<high>] S(<x>,<y>,<z>) E(<x>,<y>,<z>)
// with the current limits and the points at them (the start point at the low limit, the end
// point at the high one, whatever way a caller runs along the curve), every number in "%g".
// A null curve gives "NULL KelCurve". No newline is added. Answers the characters added.
int XlatorDumpCurve(const KelCurve* curve, KelUnicodeString& text);
// The data part of that text, without the class name and tag:
//   [<low>,<high>] S(<x>,<y>,<z>) E(<x>,<y>,<z>)
// A null curve gives "NULL KelCurve". Answers the characters added.
int XlatorDumpDataCurve(const KelCurve* curve, KelUnicodeString& text);

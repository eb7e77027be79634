/*
 * Builds the text by appending piece after piece, each step adding its character count to the sum
 * answered, with the data part shared by both functions.
 */
#include "XlatorDumpCurve.h"

#include "KelCurve.h"
#include "KelMathPoint.h"
#include "KelXlatorTextBuilders.h"

int XlatorDumpCurve(const KelCurve* curve, KelUnicodeString& text) {
  if (!curve) return text.Append("NULL KelCurve");
  int added = text.Append(curve->ClassName());
  added += AddStrTag(curve->GetPersistentTag(), text, " ");
  added += text.Append(" ");
  return added + XlatorDumpDataCurve(curve, text);
}

int XlatorDumpDataCurve(const KelCurve* curve, KelUnicodeString& text) {
  // Tested here as well, since this function can be called without XlatorDumpCurve.
  if (!curve) return text.Append("NULL KelCurve");
  const KelCrvLimits& limits = curve->GetLimits();
  int added = text.AppendPrintf("[%g,%g]", limits.GetLow(), limits.GetHigh());
  KelMathPoint start, end;
  curve->GetStartPoint(start);
  curve->GetEndPoint(end);
  added += AddStrPoint(start, text, " S");
  return added + AddStrPoint(end, text, " E");
}

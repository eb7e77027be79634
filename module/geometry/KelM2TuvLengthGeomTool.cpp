/*
 * Measures curves at different costs: a sum of two chords, that sum with the exact length as
 * fallback, and exact lengths for one curve or a whole p-curve list. The calls part ways on a host
 * error: the trace measure absorbs it and answers infinity, the list sum traces it and throws it
 * on, and the estimate lets it through. No state is kept between calls.
 */
#include "KelM2TuvLengthGeomTool.h"

#include "GevTkCompatCtx.h"
#include "KelCurve.h"
#include "KelDynMassProperties1D.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceChannels.h"
#include "KelM2TuvTracePrint.h"
#include "KelMathConstants.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelUnicodeString.h"
#include "KelXlatorLengthGeomTool.h"
#include "KelXlatorTextBuilders.h"

namespace {

bool ErrorTraceActive() {
  KelM2TuvTrace* channel = KelM2TuvTraceChannels::GetErrorTrace();
  return channel && channel->IsActive();
}

}  // namespace

double KelM2TuvLengthGeomTool::GetCurveLengthForTraces(const KelCurve* curve, const KelCrvLimits* limits) {
  KEL_NULLTRAP(curve);
  double length = 0;
  KelError* error = GevTkCompatCtx([&] { length = KelXlatorLengthGeomTool::GetCurveLength(curve, limits); });
  if (!error) return length;
  if (ErrorTraceActive()) {
    KelUnicodeString line("KelM2TuvLengthGeomTool::GetCurveLengthForTraces");
    AddStrTypTag(curve, line, " on ");
    line.Append(" : error : bug KelDynCreateMassProperties1D\n");
    ErrPrintUS(line);
  }
  // The error ends here, so it is flushed instead of thrown; with infinity returned, a test such
  // as length < tolerance fails.
  error->Flush();
  return KelMathInfinite;
}

double KelM2TuvLengthGeomTool::GetChordLength(const KelCurve* curve, const KelCrvLimits* limits) {
  KEL_NULLTRAP(curve);
  const KelCrvLimits& range = limits ? *limits : curve->GetLimits();
  KelCrvParam middle;
  middle.SetParam(0.5, range.GetStartParam(), range.GetEndParam());
  const KelMathPoint p0 = curve->EvalPoint(range.GetStartParam());
  const KelMathPoint pm = curve->EvalPoint(middle);
  const KelMathPoint p1 = curve->EvalPoint(range.GetEndParam());
  // The middle point keeps a closed curve from measuring 0: a full circle of radius 1, its middle
  // parameter opposite the start, gives 2 + 2 = 4 against a true 6.28.
  return p0.DistanceTo(pm) + pm.DistanceTo(p1);
}

double KelM2TuvLengthGeomTool::GetEstimatedLength(const KelCurve* curve, double threshold, short& flag,
                                                  const KelCrvLimits* limits) {
  // Chords never exceed the arc they span, so an estimate above the threshold proves the exact
  // length is above it too. With threshold 1, an estimate of 4 is returned at once, while 0.8
  // leads to the exact measure.
  const double estimate = GetChordLength(curve, limits);
  if (estimate > threshold) return estimate;
  flag = 0;
  return KelXlatorLengthGeomTool::GetCurveLength(curve, limits);
}

double KelM2TuvLengthGeomTool::ComputeLength(const KelListPtrKelPCurve& pcurves,
                                             KelSoftwareConfiguration* configuration) {
  KEL_NULLTRAP(configuration);
  const int count = pcurves.Size();
  double total = 0;
  // Declared outside the lambda so that the trace can name the p-curve that failed; the partial
  // sum is dropped.
  int rank = 0;
  KelError* error = GevTkCompatCtx([&] {
    for (rank = 1; rank <= count; ++rank) {
      KelM2TuvOperatorHold<KelDynMassProperties1D> op(KelDynCreateMassProperties1D(configuration, pcurves[rank]));
      if (op) total += op->GetLength();
    }
  });
  if (!error) return total;
  if (ErrorTraceActive()) {
    KelUnicodeString line("KelM2TuvLengthGeomTool::ComputeLength");
    line.AppendPrintf(" on pc %d/%d ", rank, count);
    AddStrTypTag(rank <= count ? pcurves[rank] : nullptr, line, " : ");
    line.Append(" : error : bug KelDynCreateMassProperties1D\n");
    ErrPrintUS(line);
  }
  throw error;
}

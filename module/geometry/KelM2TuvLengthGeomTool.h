#pragma once
#include "KelListPtrs.h"

class KelCrvLimits;
class KelCurve;
class KelSoftwareConfiguration;

// The module's measures of curves: an exact length, a cheap two-chord estimate, an estimate
// that turns exact when the curve is short, and the total length of a p-curve list. Exact
// lengths are costly; the estimate lets a caller skip them for curves that are clearly long
// compared with a tolerance. These four are the module's only length functions: what the
// edge, loop and face code calls the curve length, the chord length, the estimated length
// and the total p-curve length are GetCurveLengthForTraces, GetChordLength,
// GetEstimatedLength and ComputeLength, with these arguments.
class KelM2TuvLengthGeomTool {
 public:
  // The exact length within the limits (the curve's own when null), by the translator
  // toolkit's length tool; infinite (KelMathInfinite) when the curve cannot be measured, so
  // that comparisons made by traces and diagnostics simply fail. Never throws but for a null
  // curve (null trap).
  static double GetCurveLengthForTraces(const KelCurve* curve, const KelCrvLimits* limits = nullptr);
  // |P0 Pm| + |Pm P1| with P0, P1 the curve's points at the low and high limits and Pm at the
  // middle parameter. A null curve goes to the null trap.
  static double GetChordLength(const KelCurve* curve, const KelCrvLimits* limits = nullptr);
  // The two-chord estimate when it exceeds the threshold (the flag left alone); otherwise the
  // exact length, and the flag cleared. The exact measure is not guarded: its host error goes
  // to the caller, who decides.
  static double GetEstimatedLength(const KelCurve* curve, double threshold, short& flag,
                                   const KelCrvLimits* limits = nullptr);
  // The sum of the lengths of the p-curves by the host's 1D mass properties with the
  // configuration (null: null trap); a p-curve for which no operator is made adds nothing.
  // A host error on one p-curve is traced with its rank and thrown on.
  static double ComputeLength(const KelListPtrKelPCurve& pcurves, KelSoftwareConfiguration* configuration);
};

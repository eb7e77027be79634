#pragma once
#include "KelListPtrs.h"

class KelCrvLimits;
class KelCurve;
class KelMathPoint;

// Stateless geometric tools on lists of host curves: dropping degenerate curves, putting the
// others end to end and choosing the orientation of each.
//
// A point is within t of another when their distance is not greater than t. A point P meets
// the curve whose ends are Q0 and Q1 when one of them is within t of P: Q1 when it is strictly
// nearer than Q0 or only Q1 is within t, else Q0.
class KelM2TuvTools {
 public:
  KelM2TuvTools& operator=(const KelM2TuvTools&) { return *this; }

  // Chains the first nb curves of the list within the tolerance. The three output arrays are
  // the caller's and must each hold nb entries: nothing is ever written beyond nb, whatever
  // the list holds. outCount receives the number of curves kept; the outputs hold them in
  // chain order, each over its current limits, with +1 along the curve or -1 against it.
  //
  // Answers 2 when the chain closes (the end of the last curve is within the tolerance of the
  // start of the first), 1 when it is open, -1 when a null or degenerate curve (parameter span
  // and length both within the tolerance) was left out and the rest chained, 0 when nothing
  // usable came out (no curve, nb of 0 or less, a missing output array, a host error, and
  // under the default rule more curves asked for than the list holds, a chain broken more
  // than once or a gap where a rotated chain joins). On two breaks the outputs hold the kept
  // curves unordered. Never throws.
  //
  // "KelM2TuvThinLoopNedges" above 0 (the default) walks the curves once keeping an anchor
  // and the chain end, so that a list out of order at one place comes out rotated; 0 or less
  // keeps the former rule, which attaches each curve to the chain end and gives up at the
  // first curve that does not touch it. A gap up to 100 times the tolerance still links.
  static int GetValidCurvesWithOri(const KelListPtrKelCurve& curves, int nb, double tolerance, KelCurve** outCurves,
                                   int& outCount, KelCrvLimits* outLimits, short* outOrientations);

  // The number (0 to 2) of the points p0, p1 that meet the curve of ends q0, q1; flags[0] is
  // set to 1 when p0 meets q0, flags[1] when p0 meets q1, flags[2] when p1 meets q0, flags[3]
  // when p1 meets q1. The other flags are left as they were.
  static int InitValidCurvesWithOri(KelMathPoint& p0, KelMathPoint& p1, KelMathPoint& q0, KelMathPoint& q1,
                                    double tolerance, int flags[4]);

  // When p is within the tolerance of a or b, moves it onto the nearer (a on a tie) and
  // answers 1 for a, 2 for b; otherwise leaves it and answers 0.
  static int LinkPtWithCurve(KelMathPoint& a, KelMathPoint& b, double tolerance, KelMathPoint& p);
};

/*
 * Builds a table of matched parameters between two curves and has the factory make a merged curve
 * from it. The ends are matched first, which settles the sense of the second curve. Samples of the
 * first curve are then projected on the second, each search starting from the last accepted match.
 */
#include "KelEdgeCurveComputation.h"

#include "KelGeoOpScriptedResult.h"

#include "KelCurve.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelMathSetOfPointsND.h"
#include "KelMergedCurve.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelEdgeCurveComputation, KelGeoOperator)

KelEdgeCurveComputation::KelEdgeCurveComputation(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                 KelCurve* curve1, KelCurve* curve2)
    : KelGeoOperator(factory, configuration), _curve1(curve1), _curve2(curve2) {}

int KelEdgeCurveComputation::RunOperator() {
  // Cleared first, so a run that fails leaves no result of an earlier one.
  _result = nullptr;
#ifdef KEL_GEO_OP_SCRIPTS
  if ((_result = KelGeoOpTakeScriptedResult(OperatorId))) return 0;
#endif
  const KelCrvLimits l1 = _curve1->GetLimits(), l2 = _curve2->GetLimits();
  // Written as a negation so that a length that is not a number is refused too.
  if (!(l1.GetLength() > 0) || !(l2.GetLength() > 0)) return 1;
  KelMathPoint s1, e1, s2, e2;
  _curve1->GetStartPoint(s1);
  _curve1->GetEndPoint(e1);
  _curve2->GetStartPoint(s2);
  _curve2->GetEndPoint(e2);
  // If curve 2 runs from 10 back to 0 beside curve 1 from 0 to 10, the sums are 20 and 0, so the
  // sense is opposite. A tie counts as the same sense.
  const bool same = s1.DistanceTo(s2) + e1.DistanceTo(e2) <= s1.DistanceTo(e2) + e1.DistanceTo(s2);
  const double first2 = same ? l2.GetLow() : l2.GetHigh(), last2 = same ? l2.GetHigh() : l2.GetLow();

  KelMathSetOfPointsND pairs(2);
  const double start[2] = {l1.GetLow(), first2};
  pairs.AddPoint(start);
  const int samples = 32;
  double previous = first2;
  for (int k = 1; k < samples; ++k) {
    const double t1 = l1.GetLow() + l1.GetLength() * k / samples;
    // If the search leaves t2 untouched, it equals previous and the pair is dropped below.
    double t2 = previous;
    KelOpDistancePointCurve(_curve2, _curve1->EvalPoint(KelCrvParam(t1)), l2, &previous, t2);
    // Only pairs that keep the correspondence strictly monotonic, inside the ends.
    const bool onward = same ? t2 > previous && t2 < last2 : t2 < previous && t2 > last2;
    // After a match at 0.4 in the same sense, 0.3 is skipped and the next sample is still compared
    // with 0.4.
    if (!onward) continue;
    const double pair[2] = {t1, t2};
    pairs.AddPoint(pair);
    previous = t2;
  }
  const double end[2] = {l1.GetHigh(), last2};
  // The end pairs are added whatever the samples gave, so the table has at least two.
  pairs.AddPoint(end);
  KelGeoFactoryProtected* makers = KelGeoFactoryProtected::GetFactoryProtectedInterface(GetFactory());
  KEL_NULLTRAP(makers);
  _result = makers->CreateMergedCurve(_curve1, l1, _curve2, l2, pairs, -1.0);
  return 0;
}

KelEdgeCurveComputation* KelCreateEdgeCurveComputation(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                       KelCurve* curve1, KelCurve* curve2) {
  if (!factory || !curve1 || !curve2) return nullptr;
  return KelGeoOpNew<KelEdgeCurveComputation>(factory, configuration, curve1, curve2);
}

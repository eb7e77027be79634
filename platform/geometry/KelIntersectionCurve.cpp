/*
 * Joins a 3D curve and two p-curves of one shared parameter into an edge curve, so converting a
 * parameter to or from a member hands it back unchanged.
 */
#include "KelIntersectionCurve.h"

#include "KelPCurve.h"

KEL_IMPLEMENT_CLASS(KelIntersectionCurve, KelEdgeCurve)

KelIntersectionCurve::KelIntersectionCurve(KelCurve* curve, KelPCurve* pcurve1, KelPCurve* pcurve2) {
  AddMember(curve, 1);
  AddMember(pcurve1, 1);
  AddMember(pcurve2, 1);
  ComputeMaxGap();
}

KelIntersectionCurve::~KelIntersectionCurve() = default;

KelCrvParam KelIntersectionCurve::ConvertToMember(const KelCrvParam& t, int i) const {
  GetCurve(i);
  return t;
}

// The point on the first member is not needed: the shared parameter already gives the facing
// point.
KelMathPoint KelIntersectionCurve::MemberPointFacing(const KelCrvParam& t, int i, const KelMathPoint&) const {
  return GetCurve(i)->EvalPoint(ConvertToMember(t, i));
}

KelCrvParam KelIntersectionCurve::ConvertFromMember(int i, const KelCrvParam& memberParam) const {
  GetCurve(i);
  return memberParam;
}

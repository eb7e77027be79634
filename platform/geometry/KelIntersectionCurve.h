#pragma once
#include "KelEdgeCurve.h"

// An intersection curve of two surfaces: a 3D curve and its two p-curves, one on each
// surface, all three of the same parameter.
class KelIntersectionCurve : public KelEdgeCurve {
  KEL_DECLARE_CLASS(KelIntersectionCurve)
 public:
  KelIntersectionCurve(KelCurve* curve, KelPCurve* pcurve1, KelPCurve* pcurve2);
  unsigned int GetTypeId() const override { return KelIntersectionCurveTypeCode; }
  KelCrvParam ConvertToMember(const KelCrvParam& t, int i) const override;
  KelCrvParam ConvertFromMember(int i, const KelCrvParam& memberParam) const override;

 protected:
  KelMathPoint MemberPointFacing(const KelCrvParam& t, int i, const KelMathPoint& onFirst) const override;
  ~KelIntersectionCurve() override;
};

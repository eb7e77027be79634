#pragma once
#include "KelCrvParam.h"
#include "KelPoint.h"
#include "KelRef.h"

class KelCurve;

// A point of a curve, at one of its parameters; it holds a reference on the curve.
class KelPointOnCurve : public KelPoint {
  KEL_DECLARE_CLASS(KelPointOnCurve)
 public:
  KelPointOnCurve(KelCurve* curve, const KelCrvParam& param);
  unsigned int GetTypeId() const override { return KelPointOnCurveTypeCode; }
  KelCurve* GetCurve() const { return _curve.Get(); }
  const KelCrvParam& GetParam() const { return _param; }
  using KelPoint::GetCoord;
  void GetCoord(KelMathPoint& oPoint) const override;

 protected:
  ~KelPointOnCurve() override;

 private:
  KelRef<KelCurve> _curve;
  KelCrvParam _param;
};

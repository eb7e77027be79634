#pragma once
#include "KelCrvLimits.h"
#include "KelGeoOperator.h"

class KelCurve;

// The largest curvature of a curve of space over the limits (ends included) and the
// parameter where it lies; on a constant curvature (a circle) the lowest parameter. For a
// p-curve it is the curvature of the curve it draws on its surface.
class KelMaxCurveCurvature : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelMaxCurveCurvature)
 public:
  KelMaxCurveCurvature(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelCurve* curve,
                       const KelCrvLimits& limits);
  static constexpr const char* OperatorId = "KelMaxCurveCurvature";
  const char* GetOperatorId() const override { return OperatorId; }

  double GetMaxCurvature() const { return _max; }
  const KelCrvParam& GetParam() const { return _param; }

 protected:
  int RunOperator() override;

 private:
  double CurvatureAt(double t) const;
  KelCurve* _curve;
  KelCrvLimits _limits;
  double _max = 0;
  KelCrvParam _param;
};

// Null without curve; every skill value gives the same answer.
KelMaxCurveCurvature* KelCreateMaxCurveCurvature(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                 KelCurve* curve, const KelCrvLimits& limits, int skill = 0);

#pragma once
#include "KelCrvParam.h"
#include "KelGeoOperator.h"

class KelCurve;

// The smallest distance between two curves over their current limits, whose ends count.
// Parallel curves are at one distance all along: the answer is that distance, at the first
// pair of points found among the ends.
class KelDistanceMinCrvCrv : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelDistanceMinCrvCrv)
 public:
  KelDistanceMinCrvCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelCurve* curve1,
                       KelCurve* curve2);
  static constexpr const char* OperatorId = "KelDistanceMinCrvCrv";
  const char* GetOperatorId() const override { return OperatorId; }

  double GetDistance() const { return _distance; }
  const KelCrvParam& GetParamOnCurve1() const { return _param1; }
  const KelCrvParam& GetParamOnCurve2() const { return _param2; }
  bool IsParallel() const { return _parallel; }

 protected:
  int RunOperator() override;

 private:
  KelCurve* _curve1;
  KelCurve* _curve2;
  double _distance = -1;
  KelCrvParam _param1, _param2;
  bool _parallel = false;
};

KelDistanceMinCrvCrv* KelCreateDistanceMin(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                           KelCurve* curve1, KelCurve* curve2, int skill = 0);

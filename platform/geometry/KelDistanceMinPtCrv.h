#pragma once
#include "KelCrvLimits.h"
#include "KelGeoOperator.h"

class KelCurve;
class KelPoint;

// The smallest distance from a point to a curve, over the curve's current limits or over
// limits set on the operator. The ends of the limits count: the centre of a circle is at
// the radius from its start. A seed chooses among nearest points equally near (within the
// factory resolution); without one the lowest parameter is taken. Every skill value gives
// the same exact answer.
class KelDistanceMinPtCrv : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelDistanceMinPtCrv)
 public:
  KelDistanceMinPtCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelPoint* point,
                      KelCurve* curve);
  static constexpr const char* OperatorId = "KelDistanceMinPtCrv";
  const char* GetOperatorId() const override { return OperatorId; }

  void SetLimits(const KelCrvLimits& limits) { _limits = limits; }
  void SetInitParam(const KelCrvParam& seed) { _seed = seed.GetParam(); _hasSeed = true; }

  double GetDistance() const { return _distance; }
  const KelCrvParam& GetParam() const { return _param; }

 protected:
  // 1 when there is nothing to measure (reversed limits).
  int RunOperator() override;

 private:
  KelPoint* _point;
  KelCurve* _curve;
  KelCrvLimits _limits;
  double _seed = 0;
  bool _hasSeed = false;
  double _distance = -1;
  KelCrvParam _param;
};

// Null when the point or the curve is missing.
KelDistanceMinPtCrv* KelCreateDistanceMin(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                          KelPoint* point, KelCurve* curve, int skill = 0);

#pragma once
#include "KelGeoOperator.h"
#include "KelSurParam.h"

class KelPoint;
class KelSurface;

// The smallest distance from a point to a surface over its current limits, whose boundary
// counts (a point beside a bounded plane is nearest to its border).
class KelDistanceMinPtSur : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelDistanceMinPtSur)
 public:
  KelDistanceMinPtSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelPoint* point,
                      KelSurface* surface);
  static constexpr const char* OperatorId = "KelDistanceMinPtSur";
  const char* GetOperatorId() const override { return OperatorId; }

  double GetDistance() const { return _distance; }
  const KelSurParam& GetParam() const { return _param; }

 protected:
  int RunOperator() override;

 private:
  KelPoint* _point;
  KelSurface* _surface;
  double _distance = -1;
  KelSurParam _param;
};

KelDistanceMinPtSur* KelCreateDistanceMin(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                          KelPoint* point, KelSurface* surface, int skill = 0);

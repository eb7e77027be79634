#pragma once
#include "KelGeoOperator.h"
#include "KelSurParam.h"

class KelSurface;

// Whether two parameters of a surface name the same point of space: their points lie within
// the tolerance of each other. The two ends of a side that the surface pinches to a point
// (the apex of a cone, the pole of a sphere) are confused, whatever their parameters.
class KelConfusionPtOnSur : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelConfusionPtOnSur)
 public:
  KelConfusionPtOnSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelSurParam& param1,
                      const KelSurParam& param2, KelSurface* surface, double tolerance);
  static constexpr const char* OperatorId = "KelConfusionPtOnSur";
  const char* GetOperatorId() const override { return OperatorId; }

  bool IsConfused() const { return _confused; }
  double GetDistance() const { return _distance; }

 protected:
  int RunOperator() override;

 private:
  KelSurParam _param1, _param2;
  KelSurface* _surface;
  double _tolerance;
  bool _confused = false;
  double _distance = -1;
};

// Null without surface.
KelConfusionPtOnSur* KelCreateConfusion(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                        const KelSurParam& param1, const KelSurParam& param2, KelSurface* surface,
                                        double tolerance, int skill = 0);

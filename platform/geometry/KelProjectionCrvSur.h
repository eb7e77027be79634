#pragma once
#include "KelGeoOperator.h"

class KelCurve;
class KelPCurve;

// The p-curve on a surface of a curve that runs near it, made to stand in the place of a
// guide p-curve of that surface: the curve's points are projected on the surface, each from
// the parameters of the one before (the guide's start for the first), so that the projection
// follows the guide's side of a seam; the p-curve through them keeps the guide's limits, its
// direction and its two end points, so that a loop that held the guide holds it as well. Its
// parameter follows the curve's: the two run at proportional parameters, from the guide's
// start at the curve's start when they run the same way, from its end when they run
// opposite ways. The distance answered is the largest of the curve's samples to their
// projections, the guide's ends included.
class KelProjectionCrvSur : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelProjectionCrvSur)
 public:
  KelProjectionCrvSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelCurve* curve,
                      KelPCurve* guide, bool sameSense);
  static constexpr const char* OperatorId = "KelProjectionCrvSur";
  const char* GetOperatorId() const override { return OperatorId; }

  // The p-curve made by the run, borrowed from the factory; null before a run that succeeded.
  KelPCurve* GetResult() const { return _result; }
  double GetDistance() const { return _distance; }

 protected:
  // 1 when a curve has no length, a point does not project or the interpolation fails.
  int RunOperator() override;

 private:
  KelCurve* _curve;
  KelPCurve* _guide;
  bool _sameSense;
  KelPCurve* _result = nullptr;
  double _distance = 0;
};

// Null without factory, curve, guide or the guide's surface.
KelProjectionCrvSur* KelCreateProjection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         KelCurve* curve, KelPCurve* guide, bool sameSense);

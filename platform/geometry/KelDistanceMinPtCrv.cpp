/*
 * Finds the point of a curve nearest to a given point, keeping its distance and parameter. The
 * limits are read from the curve in the constructor, so the curve must not be null there; the
 * create function checks this first.
 */
#include "KelDistanceMinPtCrv.h"

#include "KelCurve.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelPoint.h"

KEL_IMPLEMENT_CLASS(KelDistanceMinPtCrv, KelGeoOperator)

KelDistanceMinPtCrv::KelDistanceMinPtCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         KelPoint* point, KelCurve* curve)
    : KelGeoOperator(factory, configuration), _point(point), _curve(curve), _limits(curve->GetLimits()) {}

int KelDistanceMinPtCrv::RunOperator() {
  // Reversed limits end the run before any result is written; equal limits pass, as a range of one
  // parameter.
  if (_limits.GetHigh() < _limits.GetLow()) return 1;
  double t = _limits.GetLow();
  _distance = KelOpDistancePointCurve(_curve, _point->GetCoord(), _limits, _hasSeed ? &_seed : nullptr, t);
  _param.SetParam(t);
  return 0;
}

KelDistanceMinPtCrv* KelCreateDistanceMin(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                          KelPoint* point, KelCurve* curve, int) {
  if (!point || !curve) return nullptr;
  return KelGeoOpNew<KelDistanceMinPtCrv>(factory, configuration, point, curve);
}

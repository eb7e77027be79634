/*
 * Finds the smallest distance by gathering candidates: first each curve's ends against the other
 * curve, then the kernel's extrema between the two. The ends go first so that an answer already
 * stands when the second part stops early, for want of an adaptor, on limits without length, on a
 * failed computation or on parallel curves.
 */
#include "KelDistanceMinCrvCrv.h"

#include <Adaptor3d_Curve.hxx>
#include <Extrema_ExtCC.hxx>
#include <Extrema_POnCurv.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

#include "KelCurve.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"

KEL_IMPLEMENT_CLASS(KelDistanceMinCrvCrv, KelGeoOperator)

KelDistanceMinCrvCrv::KelDistanceMinCrvCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                           KelCurve* curve1, KelCurve* curve2)
    : KelGeoOperator(factory, configuration), _curve1(curve1), _curve2(curve2) {}

int KelDistanceMinCrvCrv::RunOperator() {
  const KelCrvLimits l1 = _curve1->GetLimits(), l2 = _curve2->GetLimits();
  // Reset so that a second run does not keep the minimum of the first; the negative value also
  // tells consider that no pair has been found yet.
  _distance = -1;
  _parallel = false;
  auto consider = [&](double t1, double t2, double d) {
    // The strict comparison keeps the first of several equal pairs.
    if (_distance < 0 || d < _distance) {
      _distance = d;
      _param1.SetParam(t1);
      _param2.SetParam(t2);
    }
  };
  // The ends of each curve against the other curve.
  for (double t1 : {l1.GetLow(), l1.GetHigh()}) {
    // Ends are needed because the minimum may not be an extremum: stretches [0, 1] and [2, 3] of
    // one line are nearest at 1 and 2.
    double t2 = l2.GetLow();
    double d = KelOpDistancePointCurve(_curve2, _curve1->EvalPoint(KelCrvParam(t1)), l2, nullptr, t2);
    consider(t1, t2, d);
  }
  for (double t2 : {l2.GetLow(), l2.GetHigh()}) {
    double t1 = l1.GetLow();
    double d = KelOpDistancePointCurve(_curve1, _curve2->EvalPoint(KelCrvParam(t2)), l1, nullptr, t1);
    consider(t1, t2, d);
  }
  Handle(Adaptor3d_Curve) a1 = KelOpCurveAdaptor(_curve1), a2 = KelOpCurveAdaptor(_curve2);
  if (a1.IsNull() || a2.IsNull() || l1.GetLength() <= 0 || l2.GetLength() <= 0) return 0;
  Extrema_ExtCC extrema(*a1, *a2, l1.GetLow(), l1.GetHigh(), l2.GetLow(), l2.GetHigh());
  if (!extrema.IsDone()) return 0;
  // Parallel curves have no isolated nearest pair, so the one found from the ends stays.
  if (extrema.IsParallel()) {
    _parallel = true;
    return 0;
  }
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    Extrema_POnCurv p1, p2;
    extrema.Points(i, p1, p2);
    // The kernel gives squared distances, while the candidates so far are lengths. Extrema that
    // are not minima may come too and lose the comparison.
    consider(p1.Parameter(), p2.Parameter(), std::sqrt(extrema.SquareDistance(i)));
  }
  return 0;
}

KelDistanceMinCrvCrv* KelCreateDistanceMin(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                           KelCurve* curve1, KelCurve* curve2, int) {
  if (!curve1 || !curve2) return nullptr;
  return KelGeoOpNew<KelDistanceMinCrvCrv>(factory, configuration, curve1, curve2);
}

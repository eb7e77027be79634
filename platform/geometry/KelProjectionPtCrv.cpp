/*
 * Finds the orthogonal projections of a point on a curve with the OCCT extrema search, and keeps
 * them as parameter and distance pairs sorted by distance. The getters read that list through one
 * range check, so they are useful only after a run.
 */
#include "KelProjectionPtCrv.h"

#include <Adaptor3d_Curve.hxx>
#include <Extrema_ExtPC.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

#include "KelCurve.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPoint.h"

KEL_IMPLEMENT_CLASS(KelProjectionPtCrv, KelGeoOperator)

KelProjectionPtCrv::KelProjectionPtCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       KelPoint* point, KelCurve* curve)
    : KelGeoOperator(factory, configuration), _point(point), _curve(curve) {}

int KelProjectionPtCrv::RunOperator() {
  // Without this a second run would add its solutions to those of the first.
  _solutions.clear();
  const KelCrvLimits& l = _curve->GetLimits();
  Handle(Adaptor3d_Curve) adaptor = KelOpCurveAdaptor(_curve);
  if (adaptor.IsNull()) return 1;
  Extrema_ExtPC extrema(KelToOcct3d<gp_Pnt>(_point->GetCoord()), *adaptor, l.GetLow(), l.GetHigh());
  // A search that is not done counts as zero solutions; the code 1 is kept for a curve without an
  // adaptor.
  if (!extrema.IsDone()) return 0;
  // OCCT numbers its extrema from 1 and gives squared distances, hence the root.
  for (int i = 1; i <= extrema.NbExt(); ++i)
    _solutions.push_back({extrema.Point(i).Parameter(), std::sqrt(extrema.SquareDistance(i))});
  // Solution 1 is the nearest; the stable sort leaves equal distances in the order OCCT found
  // them.
  std::stable_sort(_solutions.begin(), _solutions.end(),
                   [](const Solution& a, const Solution& b) { return a.distance < b.distance; });
  return 0;
}

const KelProjectionPtCrv::Solution& KelProjectionPtCrv::At(int i) const {
  // Callers count from 1 and the vector from 0, so with two solutions 1 and 2 pass and 0 and 3 do
  // not.
  if (i < 1 || i > GetNumberOfSolutions())
    KelFatalErrorSimple("KelProjectionPtCrv: solution number out of range", __FILE__, __LINE__);
  return _solutions[static_cast<size_t>(i - 1)];
}

KelCrvParam KelProjectionPtCrv::GetParam(int i) const { return KelCrvParam(At(i).param); }
// Evaluated on the curve at each call, as the run stores no points.
KelMathPoint KelProjectionPtCrv::GetPoint(int i) const { return _curve->EvalPoint(GetParam(i)); }
double KelProjectionPtCrv::GetDistance(int i) const { return At(i).distance; }

KelProjectionPtCrv* KelCreateProjection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                        KelPoint* point, KelCurve* curve, const KelMathVector* direction, int) {
  // Tested before the null arguments, so a direction is refused whatever else is passed.
  if (direction) KEL_GEOMETRIC_REQUEST_ERROR("the projection of a point along a direction is not built");
  if (!point || !curve) return nullptr;
  return KelGeoOpNew<KelProjectionPtCrv>(factory, configuration, point, curve);
}

/*
 * Finds the orthogonal projections of a point on a surface, keeps those inside the surface's
 * current limits and sorts them by distance. The getters then serve parameters and distances from
 * the stored list, and work out points on the surface when asked.
 */
#include "KelProjectionPtSur.h"

#include <Extrema_ExtPS.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>

#include "KelGeoOpFaultInjection.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPoint.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelProjectionPtSur, KelGeoOperator)

KelProjectionPtSur::KelProjectionPtSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       KelPoint* point, KelSurface* surface)
    : KelGeoOperator(factory, configuration), _point(point), _surface(surface) {}

int KelProjectionPtSur::RunOperator() {
  // Each run starts from an empty list, so a failed run also leaves no old solutions behind.
  _solutions.clear();
  Handle(Geom_Surface) s = KelOcctSurface(_surface);
  if (s.IsNull()) return 1;
  const KelSurLimits& l = _surface->GetLimits();
  // One parameter tolerance serves both the search and the limits test below.
  const double epsP = 1.0e-10;
  GeomAdaptor_Surface adaptor(s, l.GetLowU(), l.GetHighU(), l.GetLowV(), l.GetHighV());
  Extrema_ExtPS extrema(KelToOcct3d<gp_Pnt>(_point->GetCoord()), adaptor, epsP, epsP);
  // An unfinished search answers zero solutions with a success code, unlike a missing OCCT
  // surface, which answers 1.
  if (!extrema.IsDone()) return 0;
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    double u, v;
    extrema.Point(i).Parameter(u, v);
    // An extremum may fall outside the limits, so each is tested again with a little slack:
    // against a low U of 0, a u of -5e-11 is kept and one of -2e-10 is dropped.
    if (l.IsContaining(KelSurParam(u, v), epsP))
      _solutions.push_back({KelSurParam(u, v), std::sqrt(extrema.SquareDistance(i))});
  }
  // Sorted only after the filter, so the numbers callers use run without holes from the nearest
  // kept solution.
  std::stable_sort(_solutions.begin(), _solutions.end(),
                   [](const Solution& a, const Solution& b) { return a.distance < b.distance; });
  return 0;
}

const KelProjectionPtSur::Solution& KelProjectionPtSur::At(int i) const {
  // The range is that of the kept solutions, not of the extrema found; an empty list refuses every
  // number.
  if (i < 1 || i > GetNumberOfSolutions())
    KelFatalErrorSimple("KelProjectionPtSur: solution number out of range", __FILE__, __LINE__);
  return _solutions[static_cast<size_t>(i - 1)];
}

KelSurParam KelProjectionPtSur::GetParam(int i) const { return At(i).param; }
KelMathPoint KelProjectionPtSur::GetPoint(int i) const { return _surface->EvalPoint(GetParam(i)); }
double KelProjectionPtSur::GetDistance(int i) const { return At(i).distance; }

KelProjectionPtSur* KelCreateProjection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                        KelPoint* point, KelSurface* surface, const KelMathVector* direction,
                                        int) {
  if (direction) KEL_GEOMETRIC_REQUEST_ERROR("the projection of a point along a direction is not built");
  if (!point || !surface) return nullptr;
  return KelGeoOpNew<KelProjectionPtSur>(factory, configuration, point, surface);
}

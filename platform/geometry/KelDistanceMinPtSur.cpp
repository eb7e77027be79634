/*
 * Finds the smallest distance by offering candidate parameters to one running minimum held in
 * _distance and _param. The corners of the limits go first, then the extrema inside the surface,
 * then the minima along the four border curves. Each candidate is measured again on the surface
 * itself, so values from the different searches compare alike.
 */
#include "KelDistanceMinPtSur.h"

#include <Extrema_ExtPC.hxx>
#include <Extrema_ExtPS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <cmath>

#include "KelGeoOpFaultInjection.h"
#include "KelOcctHandles.h"
#include "KelPoint.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelDistanceMinPtSur, KelGeoOperator)

KelDistanceMinPtSur::KelDistanceMinPtSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                         KelPoint* point, KelSurface* surface)
    : KelGeoOperator(factory, configuration), _point(point), _surface(surface) {}

int KelDistanceMinPtSur::RunOperator() {
  const KelSurLimits& l = _surface->GetLimits();
  const KelMathPoint p = _point->GetCoord();
  const gp_Pnt pnt = KelToOcct3d<gp_Pnt>(p);
  Handle(Geom_Surface) s = KelOcctSurface(_surface);
  _distance = -1;
  // A negative _distance means that no candidate has been taken yet. The comparison is strict, so
  // among equal distances the first one offered stays.
  auto consider = [&](double u, double v) {
    double d = p.DistanceTo(_surface->EvalPoint(KelSurParam(u, v)));
    if (_distance < 0 || d < _distance) {
      _distance = d;
      _param.SetParam(u, v);
    }
  };
  consider(l.GetLowU(), l.GetLowV());
  consider(l.GetHighU(), l.GetLowV());
  consider(l.GetHighU(), l.GetHighV());
  consider(l.GetLowU(), l.GetHighV());
  if (s.IsNull()) return 1;
  const double epsP = 1.0e-10;
  GeomAdaptor_Surface adaptor(s, l.GetLowU(), l.GetHighU(), l.GetLowV(), l.GetHighV());
  Extrema_ExtPS inside(pnt, adaptor, epsP, epsP);
  if (inside.IsDone())
    for (int i = 1; i <= inside.NbExt(); ++i) {
      double u, v;
      inside.Point(i).Parameter(u, v);
      // An extremum of the surface counts only within the limits, up to epsP in the parameters.
      if (l.IsContaining(KelSurParam(u, v), epsP)) consider(u, v);
    }
  // The four sides of the limits.
  auto side = [&](bool isoU, double at, double lo, double hi) {
    // A side without length is a single point, already offered as a corner.
    if (hi <= lo) return;
    GeomAdaptor_Curve iso(isoU ? s->UIso(at) : s->VIso(at), lo, hi);
    Extrema_ExtPC extrema(pnt, iso, lo, hi);
    if (!extrema.IsDone()) return;
    // These are feet of perpendiculars only; the ends of the side were covered by the corners.
    for (int i = 1; i <= extrema.NbExt(); ++i)
      if (extrema.IsMin(i)) {
        double t = extrema.Point(i).Parameter();
        // The curve's parameter is the coordinate left free: on the side U = 0, t = 3 gives (0,
        // 3).
        isoU ? consider(at, t) : consider(t, at);
      }
  };
  side(true, l.GetLowU(), l.GetLowV(), l.GetHighV());
  side(true, l.GetHighU(), l.GetLowV(), l.GetHighV());
  side(false, l.GetLowV(), l.GetLowU(), l.GetHighU());
  side(false, l.GetHighV(), l.GetLowU(), l.GetHighU());
  return 0;
}

KelDistanceMinPtSur* KelCreateDistanceMin(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                          KelPoint* point, KelSurface* surface, int) {
  if (!point || !surface) return nullptr;
  return KelGeoOpNew<KelDistanceMinPtSur>(factory, configuration, point, surface);
}

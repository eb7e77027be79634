/*
 * Decides whether two opposite boundaries of a surface coincide, by evaluating both at the same 17
 * evenly spaced values of the other parameter and comparing each pair in space.
 */
#include "KelSurfaceClosure.h"

#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelSurfaceClosure, KelGeoOperator)

KelSurfaceClosure::KelSurfaceClosure(KelGeoFactory* factory, KelSurface* surface)
    : KelGeoOperator(factory, nullptr), _surface(surface) {
  KEL_NULLTRAP(surface);
}

int KelSurfaceClosure::RunOperator() {
  // Cleared first, so that a refused iso type or an early exit cannot leave the answer of a former
  // run.
  _closed = false;
  if (_isoType != 1 && _isoType != 2) return 1;
  const KelSurLimits& l = _surface->GetLimits();
  const double tolerance = GetFactory() ? GetFactory()->GetResolution() : KelGetDefaultTolerance().GetResolution();
  const int samples = 16;
  for (int k = 0; k <= samples; ++k) {
    // With V limits 2 and 10, k = 4 gives r = 0.25 and v = 4.
    const double r = static_cast<double>(k) / samples;
    KelSurParam a, b;
    if (_isoType == 1) {
      const double v = l.GetLowV() + r * (l.GetHighV() - l.GetLowV());
      a.SetParam(l.GetLowU(), v);
      b.SetParam(l.GetHighU(), v);
    } else {
      const double u = l.GetLowU() + r * (l.GetHighU() - l.GetLowU());
      a.SetParam(u, l.GetLowV());
      b.SetParam(u, l.GetHighV());
    }
    if (_surface->EvalPoint(a).DistanceTo(_surface->EvalPoint(b)) > tolerance) return 0;
  }
  _closed = true;
  return 0;
}

/*
 * Wraps a kernel surface as a host surface with limits and a type code. KelOcctMakeSurface takes
 * the bounds from the surface it is given, strips the trimming, and picks the class by the kind
 * that remains. Evaluation goes through a span cache for B-splines when caches are on, and
 * otherwise to the kernel surface itself. The profile of a surface of revolution is built on
 * request and kept. Both the span cache and the profile change behind const methods, so concurrent
 * calls on one surface need a lock outside.
 */
#include "KelBasicSurface.h"

#include <BSplSLib_Cache.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_Surface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "KelBasicCurve.h"
#include "KelCacheSwitch.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelNurbsSurface.h"
#include "KelOcctHandles.h"

KEL_IMPLEMENT_CLASS(KelBasicSurface, KelSurface)

struct KelBasicSurface::Rep {
  Handle(Geom_Surface) surface;
  // A B-spline surface evaluates through the polynomial of the span last evaluated (the
  // kernel's span cache), made again when a point falls in another span: the surface itself
  // locates the span and runs de Boor's steps at every call. The cache lives as long as the
  // surface, which is never changed once made; with the caches off the surface evaluates
  // itself.
  mutable Handle(Geom_BSplineSurface) bspline;  // the surface when a B-spline, once looked at
  mutable bool typed = false;
  mutable Handle(BSplSLib_Cache) span;
  // Returns null when the surface must evaluate itself. Otherwise the cache returned is valid for
  // the span holding (u, v) only, and the next call may rebuild it, so ask again for each point.
  const BSplSLib_Cache* Span(double u, double v) const {
    if (!typed) {
      typed = true;
      bspline = Handle(Geom_BSplineSurface)::DownCast(surface);
    }
    // The switch is read at every call, so turning caches off takes effect at once, even when a
    // span is already built.
    if (bspline.IsNull() || !KelCacheSwitch::IsOn()) return nullptr;
    if (span.IsNull())
      span = new BSplSLib_Cache(bspline->UDegree(), bspline->IsUPeriodic(), bspline->UKnotSequence(),
                                bspline->VDegree(), bspline->IsVPeriodic(), bspline->VKnotSequence(),
                                bspline->Weights());
    // A new cache holds no span yet, so the first point also comes through here. Later points in
    // the same span skip the build.
    if (!span->IsCacheValid(u, v))
      span->BuildCache(u, v, bspline->UKnotSequence(), bspline->VKnotSequence(), bspline->Poles(),
                       bspline->Weights());
    return span.get();
  }
};

namespace {

// As for curves, the trimming must be gone before this test, or the surface would count as
// "other".
unsigned int TypeCodeOf(const Handle(Geom_Surface)& s) {
  if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return KelPlaneTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return KelCylinderTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return KelConeTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return KelSphereTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return KelTorusTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) return KelNurbsSurfaceTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return KelExtrusionSurfaceTypeCode;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return KelRevolutionSurfaceTypeCode;
  return KelOtherSurfaceTypeCode;
}

}  // namespace

KelBasicSurface::KelBasicSurface(std::unique_ptr<Rep>&& rep, unsigned int typeCode, const KelSurLimits& limits)
    : _rep(std::move(rep)), _typeCode(typeCode) {
  // Tests the member, because the parameter has already been moved from.
  KEL_NULLTRAP(_rep);
  InitLimits(limits);
}

// Needs the complete Rep, which the header only declares.
KelBasicSurface::~KelBasicSurface() = default;

// These are the bounds of the stored surface, not the limits in use. A plane trimmed to
// [0,10]x[0,5] still has the model size as its maximum in both directions.
void KelBasicSurface::GetMaxLimits(KelSurLimits& oLimits) const {
  double size = GetContainer() ? GetContainer()->GetModelSize() : 1.0e5;
  double u1, u2, v1, v2;
  _rep->surface->Bounds(u1, u2, v1, v2);
  auto cut = [size](double value) {
    // The sign is kept, so an infinite bound becomes -size or size whichever end it stands at. A
    // cylinder keeps [0, 2π] in U and gets [-size, size] in V.
    return Precision::IsInfinite(value) ? (value < 0 ? -size : size) : value;
  };
  oLimits = KelSurLimits(cut(u1), cut(u2), cut(v1), cut(v2));
}

void KelBasicSurface::Eval(const KelSurParam& p, KelMathPoint* oPoint, KelMathVector* oDu, KelMathVector* oDv,
                           KelMathVector* oDuu, KelMathVector* oDuv, KelMathVector* oDvv) const {
  gp_Pnt point;
  gp_Vec du, dv, duu, duv, dvv;
  const double u = p.GetParamU(), v = p.GetParamV();
  try {
    if (const BSplSLib_Cache* span = _rep->Span(u, v)) {
      // The kernel returns the second derivatives in the order uu, vv, uv, while this method's own
      // parameters run uu, uv, vv. Swapping the last two arguments would compile and give wrong
      // results.
      if (oDuu || oDuv || oDvv)
        span->D2(u, v, point, du, dv, duu, dvv, duv);
      else if (oDu || oDv)
        span->D1(u, v, point, du, dv);
      else
        span->D0(u, v, point);
    } else if (oDuu || oDuv || oDvv) {
      _rep->surface->D2(u, v, point, du, dv, duu, dvv, duv);
    } else if (oDu || oDv) {
      _rep->surface->D1(u, v, point, du, dv);
    } else {
      _rep->surface->D0(u, v, point);
    }
  }
  KEL_OCCT_CATCH("surface evaluation")
  if (oPoint) *oPoint = KelFromOcct3d<KelMathPoint>(point);
  if (oDu) *oDu = KelFromOcct3d<KelMathVector>(du);
  if (oDv) *oDv = KelFromOcct3d<KelMathVector>(dv);
  if (oDuu) *oDuu = KelFromOcct3d<KelMathVector>(duu);
  if (oDuv) *oDuv = KelFromOcct3d<KelMathVector>(duv);
  if (oDvv) *oDvv = KelFromOcct3d<KelMathVector>(dvv);
}

// Periodicity is that of the stored surface: a cylinder made from a half-turn trim still answers
// true, with period 2π.
bool KelBasicSurface::IsPeriodicU() const { return _rep->surface->IsUPeriodic(); }
bool KelBasicSurface::IsPeriodicV() const { return _rep->surface->IsVPeriodic(); }
// UPeriod and VPeriod raise an error on a surface that is not periodic, so 0 is answered without
// asking them.
double KelBasicSurface::GetPeriodU() const { return IsPeriodicU() ? _rep->surface->UPeriod() : 0; }
double KelBasicSurface::GetPeriodV() const { return IsPeriodicV() ? _rep->surface->VPeriod() : 0; }

KelCurve* KelBasicSurface::GetProfile() const {
  if (_profile.Get()) return _profile.Get();
  // The profile is adopted by the surface's factory, so without one nothing can be made. A null
  // answer is not kept, and a later call tries again.
  if (!GetContainer()) return nullptr;
  Handle(Geom_Surface) surface = _rep->surface;
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
  auto revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(surface);
  if (revolution.IsNull()) return nullptr;
  Handle(Geom_Curve) profile = revolution->BasisCurve();
  // The limits come from the profile before KelOcctMakeCurve unwraps it: a line trimmed to [0,2]
  // yields a line curve with limits [0,2].
  _profile = KelRef<KelBasicCurve>(KelOcctMakeCurve(GetContainer(), profile, profile->FirstParameter(),
                                                    profile->LastParameter()));
  return _profile.Get();
}

// A surface that is not a KelBasicSurface gives a null handle, so callers must test for it, as
// KelCheckSurface does.
Handle(Geom_Surface) KelOcctSurface(const KelSurface* surface) {
  KEL_NULLTRAP(surface);
  auto basic = dynamic_cast<const KelBasicSurface*>(surface);
  if (!basic) return nullptr;
  return basic->GetRep().surface;
}

KelSurface* KelOcctMakeSurface(KelGeoFactory* factory, const Handle(Geom_Surface)& surface) {
  KEL_NULLTRAP(factory);
  if (surface.IsNull()) KelGevnull(__FILE__, __LINE__);
  KelOcctSilence();
  auto rep = std::make_unique<KelBasicSurface::Rep>();
  rep->surface = surface;
  // A trimmed surface is its basis within limits: the limits carry the trimming.
  double u1, u2, v1, v2;
  // Read from the surface as given, not from the unwrapped one, which no longer knows its trim. A
  // plane trimmed to [0,10]x[0,5] becomes a plane with those limits.
  surface->Bounds(u1, u2, v1, v2);
  while (rep->surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    rep->surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(rep->surface)->BasisSurface();
  // The size comes from the factory argument, because the surface does not exist yet and has no
  // container to ask.
  const double size = factory->GetModelSize();
  auto cut = [size](double value) { return Precision::IsInfinite(value) ? (value < 0 ? -size : size) : value; };
  KelSurLimits limits(cut(u1), cut(u2), cut(v1), cut(v2));
  unsigned int code = TypeCodeOf(rep->surface);
  // NURBS surfaces need their own class, so the kind is settled before the rep is moved away.
  if (code == KelNurbsSurfaceTypeCode) return factory->Adopt(new KelNurbsSurface(std::move(rep), limits));
  return factory->Adopt(new KelBasicSurface(std::move(rep), code, limits));
}

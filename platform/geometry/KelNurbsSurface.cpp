/*
 * Answers questions about a B-spline surface by fetching the kernel's surface at each call, so
 * nothing is stored here that could go out of step with it.
 */
#include "KelNurbsSurface.h"

#include <Geom_BSplineSurface.hxx>

#include "KelOcctHandles.h"

KEL_IMPLEMENT_CLASS(KelNurbsSurface, KelBasicSurface)

namespace {

Handle(Geom_BSplineSurface) BSplineOf(const KelNurbsSurface* surface) {
  // DownCast gives a null handle for another kind of surface, and the callers dereference the
  // result without testing it.
  return Handle(Geom_BSplineSurface)::DownCast(KelOcctSurface(surface));
}

}  // namespace

KelNurbsSurface::KelNurbsSurface(std::unique_ptr<Rep>&& rep, const KelSurLimits& limits)
    : KelBasicSurface(std::move(rep), KelNurbsSurfaceTypeCode, limits) {}

KelNurbsSurface::~KelNurbsSurface() = default;

void KelNurbsSurface::GetDegrees(int& oDegreeU, int& oDegreeV) const {
  Handle(Geom_BSplineSurface) s = BSplineOf(this);
  oDegreeU = s->UDegree();
  oDegreeV = s->VDegree();
}

void KelNurbsSurface::GetNumberOfKnots(int& oKnotsU, int& oKnotsV) const {
  Handle(Geom_BSplineSurface) s = BSplineOf(this);
  oKnotsU = s->NbUKnots();
  oKnotsV = s->NbVKnots();
}

bool KelNurbsSurface::IsRational() const {
  Handle(Geom_BSplineSurface) s = BSplineOf(this);
  return s->IsURational() || s->IsVRational();
}

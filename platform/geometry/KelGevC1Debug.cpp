/*
 * Judges whether the geometry a factory holds is C1 by asking the Open CASCADE curve or surface
 * behind each object. GetFactoryC1Status walks the objects in index order and stops at the first
 * that fails. The C1 mark on a factory is a separate flag, which the judgement neither reads nor
 * sets. The set-up count gates only Init; the other methods work without it.
 */
#include "KelGevC1Debug.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include "KelCurve.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelSurface.h"

namespace {

int& InitialisationCount() {
  static int count = 0;
  return count;
}

// The kernel's own continuity answers: a B-spline's IsCN reads its knots' multiplicities
// against its degree, an elementary geometry is infinitely smooth.
bool IsCurveC1(const KelCurve* curve) {
  // Tried first because a p-curve is judged on its two-dimensional curve in the parameter plane,
  // not on its image in space.
  if (auto pcurve = dynamic_cast<const KelPCurve*>(curve)) {
    Handle(Geom2d_Curve) curve2d = KelOcctPCurve2d(pcurve);
    return !curve2d.IsNull() && curve2d->IsCN(1);
  }
  double first = 0, last = 0;
  Handle(Geom_Curve) curve3d = KelOcctCurve(curve, first, last);
  return !curve3d.IsNull() && curve3d->IsCN(1);
}

bool IsSurfaceC1(const KelSurface* surface) {
  Handle(Geom_Surface) kernel = KelOcctSurface(surface);
  return !kernel.IsNull() && kernel->IsCNu(1) && kernel->IsCNv(1);
}

bool IsGeometryC1(const KelGeometry* geometry) {
  // An exception while one object is judged makes that object not C1 instead of leaving
  // GetFactoryC1Status.
  try {
    if (auto curve = dynamic_cast<const KelCurve*>(geometry)) return IsCurveC1(curve);
    if (auto surface = dynamic_cast<const KelSurface*>(geometry)) return IsSurfaceC1(surface);
    return true;  // points and cells carry no continuity
  } catch (const Standard_Failure&) {
    return false;
  } catch (KelError* error) {
    error->Flush();
    return false;
  }
}

}  // namespace

void KelGevC1Debug::Init() {
  if (InitialisationCount() > 0) return;
  // Comes before the count goes up, so a failure here leaves the facility uninitialised and the
  // next Init tries again.
  KelOcctSilence();
  ++InitialisationCount();
}

bool KelGevC1Debug::IsInitialised() { return InitialisationCount() > 0; }

int KelGevC1Debug::GetInitialisationCount() { return InitialisationCount(); }

void KelGevC1Debug::MarkFactoryC1(KelGeoFactory* factory) {
  if (factory) factory->SetC1ContinuityMark(true);
}

bool KelGevC1Debug::IsFactoryMarkedC1(const KelGeoFactory* factory) {
  return factory && factory->HasC1ContinuityMark();
}

KelGevC1Debug::Status KelGevC1Debug::GetFactoryC1Status(const KelGeoFactory* factory) {
  if (!factory) return KO_C1;
  for (int i = 0; i < factory->GetObjectCount(); ++i) {
    const KelGeometry* geometry = factory->GetObject(i);
    // Null slots are skipped, so a factory without objects reads C1.
    if (geometry && !IsGeometryC1(geometry)) return KO_C1;
  }
  return C1;
}

const char* KelGevC1Debug::GetStatusText(Status status) { return status == C1 ? "C1" : "KO_C1"; }

/*
 * Copies geometric objects through the kernel and remembers which copy belongs to which original.
 * Add queues the inputs and SetImage records ready-made pairs; both have to come before the run to
 * count in it. The run walks the inputs in order and looks each one up in the list of pairs first,
 * so an object added twice, or already copied as the surface of an earlier p-curve, gets a single
 * copy.
 */
#include "KelCloneManager.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPLine.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelCloneManager, KelGeoOperator)

KelCloneManager::KelCloneManager(KelGeoFactory* factory) : KelGeoOperator(factory, nullptr) { KEL_NULLTRAP(factory); }

void KelCloneManager::Add(KelGeometry* object) {
  KEL_NULLTRAP(object);
  _inputs.push_back(object);
}

void KelCloneManager::SetImage(KelGeometry* object, KelGeometry* image) {
  KEL_NULLTRAP(object);
  KEL_NULLTRAP(image);
  // Pairs are not checked for duplicates: ReadImage returns the first one recorded, so a second
  // image given for the same object is never read.
  _images.emplace_back(object, image);
}

KelGeometry* KelCloneManager::ReadImage(const KelGeometry* object) const {
  auto it = std::find_if(_images.begin(), _images.end(), [object](const auto& image) { return image.first == object; });
  return it == _images.end() ? nullptr : it->second;
}

KelGeometry* KelCloneManager::MakeImage(KelGeometry* object) {
  if (KelGeometry* image = ReadImage(object)) return image;
  KelGeometry* image = Copy(object);
  // Recorded only once Copy has returned, so a copy that throws leaves no pair behind.
  _images.emplace_back(object, image);
  return image;
}

int KelCloneManager::RunOperator() {
  for (KelGeometry* object : _inputs) MakeImage(object);
  return 0;
}

KelSurface* KelCloneManager::SurfaceOfCopy(const KelPCurve* pcurve) {
  KelSurface* surface = pcurve->GetSurface();
  if (KelGeometry* image = ReadImage(surface)) return static_cast<KelSurface*>(image);
  // A surface also to be copied is copied first; else the copy stays on the same surface.
  if (std::find(_inputs.begin(), _inputs.end(), surface) != _inputs.end())
    return static_cast<KelSurface*>(MakeImage(surface));
  return surface;
}

KelGeometry* KelCloneManager::Copy(KelGeometry* object) {
  KelGeoFactory* factory = GetFactory();
  // Tested before KelPCurve because a KelPLine is one too: the general branch would catch it and
  // rebuild it from its kernel curve instead of from its two surface parameters.
  if (auto pline = dynamic_cast<KelPLine*>(object)) {
    KelSurface* surface = SurfaceOfCopy(pline);
    KelPLine* copy = factory->CreatePLine(surface, pline->GetStartSurParam(), pline->GetEndSurParam());
    copy->SetLimits(pline->GetLimits());
    return copy;
  }
  if (auto pcurve = dynamic_cast<KelPCurve*>(object)) {
    KelSurface* surface = SurfaceOfCopy(pcurve);
    Handle(Geom2d_Curve) c = KelOcctPCurve2d(pcurve);
    KEL_NULLTRAP(!c.IsNull());
    // The kernel's Copy returns the base geometry type, hence the DownCast. Copying keeps the new
    // p-curve from sharing its kernel curve with the original.
    return KelOcctMakePCurve(factory, surface, Handle(Geom2d_Curve)::DownCast(c->Copy()),
                             pcurve->GetLimits().GetLow(), pcurve->GetLimits().GetHigh());
  }
  if (auto curve = dynamic_cast<KelBasicCurve*>(object)) {
    Handle(Geom_Curve) c = KelOcctBasicCurve(curve);
    KEL_NULLTRAP(!c.IsNull());
    return KelOcctMakeCurve(factory, Handle(Geom_Curve)::DownCast(c->Copy()), curve->GetLimits().GetLow(),
                            curve->GetLimits().GetHigh());
  }
  if (auto surface = dynamic_cast<KelSurface*>(object)) {
    Handle(Geom_Surface) s = KelOcctSurface(surface);
    KEL_NULLTRAP(!s.IsNull());
    KelSurface* copy = KelOcctMakeSurface(factory, Handle(Geom_Surface)::DownCast(s->Copy()));
    // Only the kernel geometry went into the new surface, so the current limits are carried over
    // separately.
    copy->SetLimits(surface->GetLimits());
    return copy;
  }
  KelFatalErrorSimple("KelCloneManager: the copy of this kind of object is not built", __FILE__, __LINE__);
}

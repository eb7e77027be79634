/*
 * Keeps the caller's surface grid on this side, where MakeC2 reads it, and forwards the C2 and
 * closure requests to the module's object.
 */
#include "KelMMMSurface.h"

#include "KelSurface.h"

KelMMMSurface::KelMMMSurface(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMSurfaceType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvSurface(GetImplEngine(), this, key); });
}

KelMMMSurface::KelMMMSurface(KelMMMEngine* engine, NoImplementation) : KelMMMObject(engine, KelMMMSurfaceType) {}

KelMMMSurface::~KelMMMSurface() = default;

void KelMMMSurface::SetSurfaces(const KelListPtrKelSurface& surfaces, int nu, int nv) {
  // The counts are stored unchecked; MakeC2 later refuses a grid whose product differs from the
  // list's size, so 2 by 3 needs six surfaces.
  _surfaces.Assign(surfaces);
  _nu = nu;
  _nv = nv;
}

void KelMMMSurface::SetSurface(KelSurface* surface) {
  // A list of one replaces the whole former grid, counts included.
  KelListPtrKelSurface one;
  one.Append(surface);
  SetSurfaces(one, 1, 1);
}

bool KelMMMSurface::GetC2Surfaces(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._SurfaceMakeC2(self, surfaces, nu, nv, orientation); });
}

bool KelMMMSurface::SetClosureOnU() {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._SurfaceSetClosureOnU(self); });
}

bool KelMMMSurface::SetClosureOnV() {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._SurfaceSetClosureOnV(self); });
}

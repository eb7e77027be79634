/*
 * Binds an M face to its implementation object and links loops and a surface to it. The argument
 * is checked inside the guarded call, before the module is reached: a null or deleted loop makes
 * AddLoop answer false and links nothing.
 */
#include "KelMMMFace.h"

#include "KelMMMLoop.h"
#include "KelMMMSurface.h"

KelMMMFace::KelMMMFace(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMFaceType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvFace(GetImplEngine(), this, key); });
}

bool KelMMMFace::AddLoop(KelMMMLoop* loop) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._FaceAddLoop(self, RequiredImplOf(loop, KelMMMLoopType)); });
}

bool KelMMMFace::SetSurface(KelMMMSurface* surface, int orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) {
    b._FaceSetSurface(self, RequiredImplOf(surface, KelMMMSurfaceType), orientation);
  });
}

bool KelMMMFace::GetLoops(KelMMMObjects& loops) const { return AppendList(&KelBridgeM2Tuv::_FaceGetLoops, loops); }

/*
 * Binds an M loop to its implementation object, made together with that of its face, and forwards
 * its edges to the module.
 */
#include "KelMMMLoop.h"

#include "KelMMMEdge.h"
#include "KelMMMFace.h"

KelMMMLoop::KelMMMLoop(KelMMMEngine* engine, KelMMMFace* face, std::uint64_t key)
    : KelMMMObject(engine, KelMMMLoopType), _face(face) {
  // A null face goes to the module as null. A deleted or foreign one throws inside the guarded
  // call, which leaves the loop without an implementation object, so its later operations fail.
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvLoop(GetImplEngine(), ImplOf(face, KelMMMFaceType), this, key); });
}

KelMMMFace* KelMMMLoop::GetFace() const {
  // Looked up, not read: the face may be gone.
  return _face && EngineOfLive(_face) ? _face : nullptr;
}

bool KelMMMLoop::AddEdge(KelMMMEdge* edge, short orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._LoopAddEdge(self, RequiredImplOf(edge, KelMMMEdgeType), orientation); });
}

bool KelMMMLoop::AddDupEdCouple(int rank1, int rank2) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._LoopAddDupEdCouple(self, rank1, rank2); });
}

bool KelMMMLoop::GetEdges(KelMMMObjects& edges) const { return AppendList(&KelBridgeM2Tuv::_LoopGetEdges, edges); }

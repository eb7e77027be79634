/*
 * Hands the operations of an M body to the module through the bridge. The constructor has the
 * module make the implementation object, on which the Add and Get methods then work; their false
 * answer tells that the call failed.
 */
#include "KelMMMBody.h"

#include "KelMMMLump.h"
#include "KelMMMShell.h"
#include "KelMMMWire.h"

KelMMMBody::KelMMMBody(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMBodyType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvBody(GetImplEngine(), this, key); });
}

bool KelMMMBody::AddLump(KelMMMLump* lump) {
  // RequiredImplOf is evaluated before the bridge function is entered, so if it throws, the body
  // is left as it was.
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._BodyAddLump(self, RequiredImplOf(lump, KelMMMLumpType)); });
}

bool KelMMMBody::AddShell(KelMMMShell* shell) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._BodyAddShell(self, RequiredImplOf(shell, KelMMMShellType)); });
}

bool KelMMMBody::AddWire(KelMMMWire* wire) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._BodyAddWire(self, RequiredImplOf(wire, KelMMMWireType)); });
}

bool KelMMMBody::GetLumps(KelMMMObjects& lumps) const { return AppendList(&KelBridgeM2Tuv::_BodyGetLumps, lumps); }
bool KelMMMBody::GetShells(KelMMMObjects& shells) const { return AppendList(&KelBridgeM2Tuv::_BodyGetShells, shells); }
bool KelMMMBody::GetWires(KelMMMObjects& wires) const { return AppendList(&KelBridgeM2Tuv::_BodyGetWires, wires); }

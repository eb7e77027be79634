/*
 * Binds an M lump to its implementation object; a volume is checked to be alive, of the same
 * engine and a volume before the module links it, and GetVolumes appends to the caller's list.
 */
#include "KelMMMLump.h"

#include "KelMMMVolume.h"

KelMMMLump::KelMMMLump(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMLumpType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvLump(GetImplEngine(), this, key); });
}

bool KelMMMLump::AddVolume(KelMMMVolume* volume) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._LumpAddVolume(self, RequiredImplOf(volume, KelMMMVolumeType)); });
}

bool KelMMMLump::GetVolumes(KelMMMObjects& volumes) const {
  return AppendList(&KelBridgeM2Tuv::_LumpGetVolumes, volumes);
}

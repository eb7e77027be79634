/*
 * Creates a volume in the module and hands it shells in the order of the AddShell calls; GetShells
 * fills the caller's list from the module's own record.
 */
#include "KelMMMVolume.h"

#include "KelMMMShell.h"

KelMMMVolume::KelMMMVolume(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMVolumeType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvVolume(GetImplEngine(), this, key); });
}

bool KelMMMVolume::AddShell(KelMMMShell* shell) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._VolumeAddShell(self, RequiredImplOf(shell, KelMMMShellType)); });
}

bool KelMMMVolume::GetShells(KelMMMObjects& shells) const {
  return AppendList(&KelBridgeM2Tuv::_VolumeGetShells, shells);
}

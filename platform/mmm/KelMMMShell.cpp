/*
 * Creates a shell in the module and passes faces to it one by one; this class keeps no face list,
 * so GetFaces gets its answer from the module.
 */
#include "KelMMMShell.h"

#include "KelMMMFace.h"

KelMMMShell::KelMMMShell(KelMMMEngine* engine, std::uint64_t key) : KelMMMObject(engine, KelMMMShellType) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvShell(GetImplEngine(), this, key); });
}

bool KelMMMShell::AddFace(KelMMMFace* face, int orientation) {
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) { b._ShellAddFace(self, RequiredImplOf(face, KelMMMFaceType), orientation); });
}

bool KelMMMShell::GetFaces(KelMMMObjects& faces) const { return AppendList(&KelBridgeM2Tuv::_ShellGetFaces, faces); }

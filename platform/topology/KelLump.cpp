/*
 * Gives typed access to the volumes that a lump holds as its cells.
 */
#include "KelLump.h"

#include "KelVolume.h"

KEL_IMPLEMENT_CLASS(KelLump, KelDomain)

KelLump::~KelLump() = default;

KelVolume* KelLump::GetVolume(int position) const { return static_cast<KelVolume*>(GetCell(position)); }

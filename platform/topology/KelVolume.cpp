/*
 * Accepts only non-null shells as domains of a volume, the rule that GetShell's unchecked downcast
 * relies on.
 */
#include "KelVolume.h"

#include "KelShell.h"

KEL_IMPLEMENT_CLASS(KelVolume, KelCell)

KelVolume::~KelVolume() = default;

bool KelVolume::AcceptsDomain(const KelDomain* domain) const {
  return domain && domain->IsATypeOf(KelShell::TypeCode);
}

KelShell* KelVolume::GetShell(int position) const { return static_cast<KelShell*>(GetDomain(position)); }

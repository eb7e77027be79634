#include "KelFace.h"

#include "KelLoop.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelFace, KelCell)

KelFace::~KelFace() = default;

bool KelFace::AcceptsDomain(const KelDomain* domain) const {
  return domain && domain->IsATypeOf(KelLoop::TypeCode);
}

KelLoop* KelFace::GetLoop(int position) const { return static_cast<KelLoop*>(GetDomain(position)); }

void KelFace::AddBoundingCell(KelCell* edge, int orientation, KelLoop* loop) {
  KEL_NULLTRAP(edge);
  KEL_NULLTRAP(loop);
  if (!loop->IsOwnedBy(this)) KelFatalErrorSimple("loop is not a domain of the face", __FILE__, __LINE__);
  loop->AddCell(edge, orientation);
}

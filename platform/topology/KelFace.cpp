#include "KelFace.h"

#include "KelEdge.h"
#include "KelLoop.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelTopExport.h"

KEL_IMPLEMENT_CLASS(KelFace, KelCell)

KelFace::~KelFace() {
  // Edges that outlive the face forget their p-curves on it.
  while (!_pcurveEdges.empty()) _pcurveEdges.back()->RemovePCurves(this);
  if (_surface) _surface->Release();
}

void KelFace::SetSurface(KelSurface* surface, int orientation) {
  if (orientation != 1 && orientation != -1)
    KelFatalErrorSimple("face orientation is neither +1 nor -1", __FILE__, __LINE__);
  if (surface) surface->AddRef();
  if (_surface) _surface->Release();
  _surface = surface;
  _orientation = orientation;
}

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

int KelFace::RemoveCell(KelEdge* edge) {
  if (!edge) return 0;
  // The edge may go with its last use: it is held until its p-curves are dropped.
  edge->AddRef();
  int removed = 0;
  for (int i = 1; i <= GetNbDomains(); ++i) {
    KelDomain* loop = GetDomain(i);
    while (loop->RemoveCell(edge)) ++removed;
  }
  edge->RemovePCurves(this);
  edge->Release();
  return removed;
}

double KelFace::GetArea() const { return KelTopExport(this).GetArea(); }

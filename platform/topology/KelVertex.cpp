#include "KelVertex.h"

#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelVertex, KelCell)

KelVertex::~KelVertex() = default;

KelEdge* KelVertex::GetEdge(int position, int* side) const {
  if (position < 1 || position > GetNbEdges())
    KelFatalErrorSimple("vertex edge position out of range", __FILE__, __LINE__);
  const EdgeEnd& e = _edges[static_cast<size_t>(position - 1)];
  if (side) *side = e.side;
  return e.edge;
}

/*
 * Keeps a wire's edges as the cells of its base domain and its lone vertices in a list of its own,
 * whose positions count from 1.
 */
#include "KelWire.h"

#include "KelEdge.h"
#include "KelNullTrap.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelWire, KelDomain)

KelWire::~KelWire() {
  for (KelVertex* v : _vertices) v->Release();
}

void KelWire::AddEdge(KelEdge* edge, int orientation) { AddCell(edge, orientation); }

KelEdge* KelWire::GetEdge(int position, int* orientation) const {
  return static_cast<KelEdge*>(GetCell(position, orientation));
}

bool KelWire::IsClosed() const { return KelEdge::AreChained(this, true); }

void KelWire::AddVertex(KelVertex* vertex) {
  KEL_NULLTRAP(vertex);
  // This reference is dropped in the destructor, so a vertex added twice is held, and released,
  // twice.
  vertex->AddRef();
  _vertices.push_back(vertex);
}

KelVertex* KelWire::GetVertex(int position) const {
  if (position < 1 || position > GetNbVertices())
    KelFatalErrorSimple("wire vertex position out of range", __FILE__, __LINE__);
  return _vertices[static_cast<size_t>(position - 1)];
}

#include "KelWire.h"

#include "KelEdge.h"

KEL_IMPLEMENT_CLASS(KelWire, KelDomain)

KelWire::~KelWire() = default;

void KelWire::AddEdge(KelEdge* edge, int orientation) { AddCell(edge, orientation); }

KelEdge* KelWire::GetEdge(int position, int* orientation) const {
  return static_cast<KelEdge*>(GetCell(position, orientation));
}

bool KelWire::IsClosed() const { return KelEdge::AreChained(this, true); }

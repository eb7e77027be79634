#include "KelLoop.h"

#include <utility>
#include <vector>

#include "KelEdge.h"
#include "KelFace.h"

KEL_IMPLEMENT_CLASS(KelLoop, KelDomain)

KelLoop::~KelLoop() = default;

void KelLoop::AddEdge(KelEdge* edge, int orientation) { AddCell(edge, orientation); }

KelEdge* KelLoop::GetEdge(int position, int* orientation) const {
  return static_cast<KelEdge*>(GetCell(position, orientation));
}

KelFace* KelLoop::GetFace() const {
  for (int i = 1; i <= GetNbOwners(); ++i)
    if (GetOwner(i)->IsATypeOf(KelFace::TypeCode)) return static_cast<KelFace*>(GetOwner(i));
  return nullptr;
}

void KelLoop::Invert() {
  std::vector<std::pair<KelEdge*, int>> uses;
  for (int i = GetNbEdges(); i >= 1; --i) {
    int orientation = 0;
    KelEdge* edge = GetEdge(i, &orientation);
    edge->AddRef();
    uses.emplace_back(edge, -orientation);
  }
  while (GetNbCells()) RemoveCell(GetCell(GetNbCells()));
  for (auto& u : uses) {
    AddEdge(u.first, u.second);
    u.first->Release();
  }
}

int KelLoop::Done() const { return KelEdge::AreChained(this, true) ? 1 : 0; }

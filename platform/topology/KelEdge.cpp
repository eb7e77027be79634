#include "KelEdge.h"

#include <algorithm>

#include "KelDomain.h"
#include "KelFace.h"
#include "KelNullTrap.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelEdge, KelCell)

namespace {
int SideIndex(int side) {
  if (side == KelEdge::StartSide) return 0;
  if (side == KelEdge::EndSide) return 1;
  KelFatalErrorSimple("edge side is neither +1 nor -1", __FILE__, __LINE__);
}
}  // namespace

KelEdge::~KelEdge() {
  SetVertex(nullptr, StartSide);
  SetVertex(nullptr, EndSide);
}

void KelEdge::SetVertex(KelVertex* vertex, int side) {
  const int i = SideIndex(side);
  if (vertex) {
    vertex->AddRef();
    vertex->_edges.push_back({this, side});
  }
  if (KelVertex* old = _vertices[i]) {
    auto& ends = old->_edges;
    auto it = std::find_if(ends.begin(), ends.end(),
                           [&](const KelVertex::EdgeEnd& e) { return e.edge == this && e.side == side; });
    if (it != ends.end()) ends.erase(it);
    old->Release();
  }
  _vertices[i] = vertex;
}

KelVertex* KelEdge::GetVertex(int side) const { return _vertices[SideIndex(side)]; }

void KelEdge::GetBoundingCells(KelListPtrKelCell& cells) const {
  for (KelVertex* v : _vertices)
    if (v && !cells.Locate(v)) cells.Append(v);
}

void KelEdge::GetFaces(KelListPtrKelFace& faces) const {
  for (int i = 1; i <= GetNbUsers(); ++i) {
    KelDomain* loop = GetUser(i);
    for (int j = 1; j <= loop->GetNbOwners(); ++j) {
      KelGeometry* owner = loop->GetOwner(j);
      if (!owner->IsATypeOf(KelFace::TypeCode)) continue;
      KelFace* face = static_cast<KelFace*>(owner);
      if (!faces.Locate(face)) faces.Append(face);
    }
  }
}

void KelEdge::SetSharpness(const KelFace* face1, const KelFace* face2, short sharpness1, short sharpness2) {
  for (Sharpness& s : _sharpness)
    if ((s.face1 == face1 && s.face2 == face2) || (s.face1 == face2 && s.face2 == face1)) {
      s = {face1, face2, sharpness1, sharpness2};
      return;
    }
  _sharpness.push_back({face1, face2, sharpness1, sharpness2});
}

bool KelEdge::GetSharpness(const KelFace* face1, const KelFace* face2, short& sharpness1, short& sharpness2) const {
  for (const Sharpness& s : _sharpness)
    if ((s.face1 == face1 && s.face2 == face2) || (s.face1 == face2 && s.face2 == face1)) {
      sharpness1 = s.sharpness1;
      sharpness2 = s.sharpness2;
      return true;
    }
  return false;
}

bool KelEdge::AreChained(const KelDomain* domain, bool closed) {
  const int n = domain ? domain->GetNbCells() : 0;
  if (!n) return false;
  for (int i = 1; i <= n; ++i) {
    if (i == n && !closed) break;
    int o1 = 0, o2 = 0;
    const auto* e1 = static_cast<const KelEdge*>(domain->GetCell(i, &o1));
    const auto* e2 = static_cast<const KelEdge*>(domain->GetCell(i == n ? 1 : i + 1, &o2));
    const KelVertex* end = e1->GetOrientedEnd(o1);
    if (!end || end != e2->GetOrientedStart(o2)) return false;
  }
  return true;
}

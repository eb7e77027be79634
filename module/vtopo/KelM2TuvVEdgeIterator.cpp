#include <vector>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvObjectsIter.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"

namespace {

bool ShareAHostVertex(KelM2TuvVEdge* a, KelM2TuvVEdge* b) {
  KelVertex* ends[2] = {b->GetStartKelVertex(), b->GetEndKelVertex()};
  for (KelVertex* end : ends)
    if (end && (a->GetStartKelVertex() == end || a->GetEndKelVertex() == end)) return true;
  return false;
}

// The contour's v-edges after w2, cyclically, up to the stop v-edge. On a non-manifold loop
// split, the contour may hold v-edges of another branch: only the ones that go on from the
// last v-edge appended are kept, and meeting one already visited ends the walk.
void AppendUpToStop(const KelM2TuvObjects& contour, KelM2TuvVEdge* w2, KelM2TuvVEdge* stop, KelM2TuvObjects& list) {
  static const int split = KelM2TuvVars::KelM2TuvNONMANLoopSplit;
  const int n = contour.Size();
  const int from = contour.Locate(w2);
  for (int i = from % n + 1; i != from; i = i % n + 1) {
    auto* vedge = static_cast<KelM2TuvVEdge*>(contour[i]);
    if (split > 0) {
      auto* last = static_cast<KelM2TuvVEdge*>(list[list.Size()]);
      const KelM2TuvObject* beforeLast = list.Size() > 1 ? list[list.Size() - 1] : nullptr;
      if (!ShareAHostVertex(vedge, last) || vedge == beforeLast) continue;
      if (list.Locate(vedge) != 0) return;
    }
    list.Append(vedge);
    if (vedge == stop) return;
  }
}

// The couples' own v-edges take their places between the contour's runs of v-edges: each
// couple is followed by the run from its w2 up to the next couple's w1.
void FillFromBorder(KelM2TuvVContour* contour, const KelM2TuvBorder& border, KelM2TuvObjects& list) {
  const KelM2TuvObjects& vedges = *contour->GetVEdges();
  std::vector<int> slots;
  for (int slot = 0; slot < border.GetCount(); ++slot)
    if (border.GetCouple(slot) && !border.GetCouple(slot)->IsDegenerate()) slots.push_back(slot);
  for (size_t k = 0; k < slots.size(); ++k) {
    KelM2TuvCouple* couple = border.GetCouple(slots[k]);
    if (couple->GetEdge()) list.Append(couple->GetEdge());
    KelM2TuvVEdge* w1 = nullptr;
    KelM2TuvVEdge* w2 = nullptr;
    border.GetCoupleVEdges(slots[k], w1, w2);
    if (!w2 || vedges.Locate(w2) == 0) continue;
    KelM2TuvVEdge* stop = nullptr;
    KelM2TuvVEdge* unused = nullptr;
    if (k + 1 < slots.size()) {
      border.GetCoupleVEdges(slots[k + 1], stop, unused);
    } else {
      border.GetCoupleVEdges(slots.front(), stop, unused);
      if (!stop && slots.front() >= 1) border.GetCoupleVEdges(slots.front() - 1, stop, unused);
    }
    list.Append(w2);
    if (stop && stop != w2) AppendUpToStop(vedges, w2, stop, list);
  }
}

}  // namespace

KelM2TuvVEdgeIterator::KelM2TuvVEdgeIterator(KelM2TuvVContour* contour)
    : _vedges(std::make_unique<KelM2TuvObjects>()) {
  if (contour) {
    KEL_NULLTRAP(contour->GetVEdges());
    auto* border = static_cast<KelM2TuvBorder*>(contour->GetBorderObject());
    if (border && !border->AreAllCouplesDegenerate())
      FillFromBorder(contour, *border, *_vedges);
    else
      *_vedges = *contour->GetVEdges();
  }
  _iter = std::make_unique<KelM2TuvObjectsIter>(*_vedges);
}

KelM2TuvVEdgeIterator::~KelM2TuvVEdgeIterator() = default;

KelM2TuvVEdge* KelM2TuvVEdgeIterator::Next() { return static_cast<KelM2TuvVEdge*>(_iter->Next()); }

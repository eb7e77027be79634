// How a couple of a border finds its partner across its patch side.
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"

namespace {

// Whether the neighbour slot of a couple continues the v-edge: both missing, or the slot's
// v-edge a chain neighbour of it.
bool Continues(KelM2TuvVEdge* slot, KelM2TuvVEdge* vedge) {
  if (!vedge) return !slot;
  return slot && slot->IsChainNeighbour(vedge);
}

}  // namespace

KelM2TuvCouple* KelM2TuvBorder::FindCoupleOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side, bool& oneSided,
                                                         unsigned char loose) {
  oneSided = false;
  for (int k = 0; k < _count; ++k) {
    KelM2TuvCouple* c = _couples[k];
    if (!c || c->GetSide() != side) continue;
    const bool m1 = Continues(c->GetW1(), a);
    const bool m2 = Continues(c->GetW2(), b);
    if (m1 && m2) return c;
    if ((m1 && (!c->GetW2() || !b)) || (m2 && (!c->GetW1() || !a))) {
      oneSided = true;
      return c;
    }
    if (loose && (m1 || m2)) return c;
    // The unmatched end lies next to a degenerate couple.
    if ((c->IsW1() && m2) || (c->IsW2() && m1)) return c;
  }
  return FindCoupleOnSideLoose(a, b, side);
}

// A neighbour couple whose far neighbour continues the v-edge is merged into the couple, which
// then continues it; after a merge before the couple the scan starts again. A merge that
// TryToRemove refuses leaves the border as it was: the scan goes on, since starting again would
// meet the same refusal forever. Every restart follows a removal, so the scan ends.
KelM2TuvCouple* KelM2TuvBorder::FindCoupleOnSideLoose(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side) {
  const bool always = KelM2TuvVars::KelM2TuvTryToGetCouple != 0;
  int k = 0;
  while (k < _count) {
    KelM2TuvCouple* c = _couples[k];
    if (!c || c->GetSide() != side) {
      ++k;
      continue;
    }
    const int n = _count;
    bool m1 = false;
    if (!a) {
      m1 = !c->GetW1();
    } else if (!c->GetW1()) {
      const int p = (k - 1 + n) % n;
      KelM2TuvCouple* previous = _couples[p];
      if (p != k && previous && previous->GetW1() && previous->GetW1()->IsChainNeighbour(a) &&
          (previous->GetW1() != c->GetW2() || always)) {
        if (TryToRemove(p, k, 1) == n - 1) {
          k = 0;
          continue;
        }
      }
    } else {
      m1 = c->GetW1()->IsChainNeighbour(a);
    }
    bool m2 = false;
    if (!b) {
      m2 = !c->GetW2();
    } else if (!c->GetW2()) {
      const int q = (k + 1) % n;
      KelM2TuvCouple* next = _couples[q];
      if (q != k && next && next->GetW2() && next->GetW2()->IsChainNeighbour(b) &&
          (next->GetW2() != c->GetW1() || always))
        m2 = TryToRemove(q, k, 1) == n - 1;
    } else {
      m2 = c->GetW2()->IsChainNeighbour(b);
    }
    // The merge of the next couple across the end of the array moves c down one slot: c
    // itself is the answer, not the couple now at its former slot.
    if (m1 && m2) return c;
    ++k;
  }
  return nullptr;
}

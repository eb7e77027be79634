// Editing of a border: the array primitives, cuts around chains and surface skips, and the
// removal of superfluous couples.
#include <algorithm>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelXlatorTextBuilders.h"

// Edits the couple array of a border while keeping the used slots contiguous and in their cyclic
// order. The splits first shorten couples in place, then drop what lies between and insert the new
// couple; the merges hand a neighbour reference to the surviving couple before the other one is
// deleted. Slot numbers and couple pointers taken before an edit can be stale after it.
// SplitCouplesBetween, when it succeeds, and InsertSurfaceSkips finish with UpdateNeighbourFlags;
// the other edits here do not call it.
void KelM2TuvBorder::InsertCoupleAfter(int slot, KelM2TuvCouple* couple) {
  if (_count + 1 > _capacity) {
    // A new border has no slot at all: doubling alone would never make one.
    const int capacity = std::max(2 * _capacity, _count + 1);
    // The trailing parentheses zero the array, so slots past _count read as null.
    auto** couples = new KelM2TuvCouple*[capacity]();
    std::copy(_couples, _couples + _count, couples);
    delete[] _couples;
    _couples = couples;
    _capacity = capacity;
  }
  // Going down from the end moves each pointer before its slot is overwritten. Slot -1 inserts at
  // the front: with three couples, slots 2, 1, 0 move to 3, 2, 1 and the new couple lands in slot
  // 0.
  for (int i = _count; i > slot + 1; --i) _couples[i] = _couples[i - 1];
  _couples[slot + 1] = couple;
  ++_count;
}

// Both bounds are exclusive, so i may be -1 and j may be _count. With _count 6, i 1 and j 4, slots
// 2 and 3 are deleted, slots 4 and 5 move down by the gap of 2, the two vacated slots become null
// and 4 is returned.
int KelM2TuvBorder::RemoveCouplesBetween(int i, int j) {
  if (j - i <= 1) return _count;
  for (int s = i + 1; s < j; ++s) {
    BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, s);
    DeleteCouple(_couples[s]);
    _couples[s] = nullptr;
  }
  const int gap = j - i - 1;
  for (int s = j; s < _count; ++s) _couples[s - gap] = _couples[s];
  for (int s = _count - gap; s < _count; ++s) _couples[s] = nullptr;
  _count -= gap;
  return _count;
}

void KelM2TuvBorder::RemoveCouple(int slot) {
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  KelM2TuvCouple* couple = _couples[slot];
  // The trace reads the couple, so it has to come before the deletion.
  if (GetTraceLevel() && couple) {
    KelUnicodeString text("KelM2TuvBorder::RemoveCouple : ");
    TraceThis(text, nullptr, " simplified");
    AddStrSideLetter(couple->GetSide(), text, " on side ", " ");
    couple->TraceThis(text, nullptr, " removed\n");
    OutStr(text);
  }
  DeleteCouple(couple);
  for (int s = slot + 1; s < _count; ++s) _couples[s - 1] = _couples[s];
  _couples[--_count] = nullptr;
}

// The lowest slot wins when several couples contain the parameter; -1 means that none does.
int KelM2TuvBorder::FirstSlotContaining(const KelM2TuvPatchParam& pp) const {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && _couples[i]->ContainsParam(pp)) return i;
  return -1;
}

// The couple keeps the stretch from its PP0 to pp and a new one behind it takes the rest together
// with the old W2; neither has a neighbour v-edge at the cut. If either part comes out degenerate,
// the cut is undone and the answer is false.
bool KelM2TuvBorder::SplitCoupleAt(KelM2TuvPatchParam pp) {
  const int k = FirstSlotContaining(pp);
  if (k < 0) return false;
  KelM2TuvCouple* c = _couples[k];
  // The new couple must copy W2 and PP1 before the next two lines overwrite them.
  auto* n = new KelM2TuvCouple(GetEngine(), c->GetSide(), nullptr, pp, c->GetW2(), c->GetPP1());
  c->SetW2(nullptr);
  c->SetPP1(pp, c->GetSide());
  if (!c->IsDegenerate() && !n->IsDegenerate()) {
    InsertCoupleAfter(k, n);
    return true;
  }
  // The old W2 and PP1 now survive only in n, so they are read back before n is deleted.
  c->SetW2(n->GetW2());
  c->SetPP1(n->GetPP1(), c->GetSide());
  DeleteCouple(n);
  return false;
}

// Makes room for a chain that starts at pS with first and ends at pE with last. The couple holding
// pS then stops there and is followed by first, the couple holding pE begins there and is preceded
// by last, and the couples the chain covers are removed. If either point lies on no couple, the
// border stays unchanged.
void KelM2TuvBorder::SplitCouplesBetween(KelM2TuvVEdge* last, const KelM2TuvPatchParam& pE, KelM2TuvVEdge* first,
                                         const KelM2TuvPatchParam& pS) {
  const int i = FirstSlotContaining(pS);
  int j = -1;
  if (i >= 0) {
    for (int s = _count - 1; s >= i && j < 0; --s)
      if (_couples[s] && _couples[s]->ContainsParam(pE)) j = s;
    // A chain ending on a couple before its start wraps past slot 0.
    for (int s = i - 1; s >= 0 && j < 0; --s)
      if (_couples[s] && _couples[s]->ContainsParam(pE)) j = s;
  }
  if (i < 0 || j < 0) {
    ErrObjectLevel("::SplitCouplesBetween : error : %s lies on no couple\n", i < 0 ? "start" : "end");
    return;
  }
  KelM2TuvCouple* ci = _couples[i];
  if (i == j) {
    auto* n = new KelM2TuvCouple(GetEngine(), ci->GetSide(), last, pE, ci->GetW2(), ci->GetPP1());
    ci->SetPP1(pS, ci->GetSide());
    ci->SetW2(first);
    InsertCoupleAfter(i, n);
  } else {
    KelM2TuvCouple* cj = _couples[j];
    ci->SetPP1(pS, ci->GetSide());
    ci->SetW2(first);
    cj->SetPP0(pE, cj->GetSide());
    cj->SetW1(last);
    if (i < j) {
      RemoveCouplesBetween(i, j);
    } else {
      // The tail goes first because that leaves the lower slot j valid. With six couples, i 4 and
      // j 1, slot 5 is deleted, then slot 0, and the old slots 1 to 4 remain.
      RemoveCouplesBetween(i, _count);
      RemoveCouplesBetween(-1, j);
    }
  }
  UpdateNeighbourFlags();
}

void KelM2TuvBorder::InsertSurfaceSkips(const KelListPtrKelM2TuvSurfaceSkip& skips) {
  for (int k = 1; k <= skips.Size(); ++k) {
    KelM2TuvSurfaceSkip* skip = skips[k];
    if (!skip) continue;
    KelM2TuvPatchParam a, b;
    skip->GetParams(a, b);
    int i = FirstSlotContaining(a);
    int j = -1;
    // The end b must lie on another couple than a; a skip with no such couple is passed over
    // before anything is changed.
    for (int s = _count - 1; s >= 0 && j < 0; --s)
      if (s != i && _couples[s] && _couples[s]->ContainsParam(b)) j = s;
    if (i < 0 || j < 0) continue;
    _couples[i]->SetPP1(a, _couples[i]->GetSide());
    _couples[i]->SetW2(nullptr);
    _couples[j]->SetPP0(b, _couples[j]->GetSide());
    _couples[j]->SetW1(nullptr);
    int side = KelM2TuvPatchPosition::GetCommonSide(a.GetPosition(), b.GetPosition());
    if (side == 5) side = 4;
    auto* n = new KelM2TuvCouple(GetEngine(), side, nullptr, a, nullptr, b);
    // The skip runs across the end of the array. With five couples, i 3 and j 1, slots 4 and 0 are
    // deleted and the new couple goes to the front, which in cyclic order is still between the old
    // slots 3 and 1.
    if (i >= j) {
      RemoveCouplesBetween(i, _count);
      i = -1;
    }
    RemoveCouplesBetween(i, j);
    InsertCoupleAfter(i, n);
    n->SetDegenerate(true);
    UpdateNeighbourFlags();
  }
  UpdateNeighbourFlags();
}

void KelM2TuvBorder::SetMissingW1OfEdge(KelM2TuvVEdge* edge, KelM2TuvVEdge* w1) {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && _couples[i]->GetEdge() == edge && !_couples[i]->GetW1()) _couples[i]->SetW1(w1);
}

void KelM2TuvBorder::SetMissingW2OfEdge(KelM2TuvVEdge* edge, KelM2TuvVEdge* w2) {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && _couples[i]->GetEdge() == edge && !_couples[i]->GetW2()) _couples[i]->SetW2(w2);
}

namespace {
// Of a and b, the one whose point (taken by point) lies nearer target; one without its point
// gives way to the other, null when neither has it.
KelM2TuvVEdge* Nearer(KelM2TuvVEdge* a, KelM2TuvVEdge* b, KelMathPoint* (KelM2TuvVEdge::*point)() const,
                      const KelM2TuvPatchParam& target) {
  // A v-edge without edge curve has no curve builder, hence no points.
  KelMathPoint* pa = a->GetEdgeCurve() ? (a->*point)() : nullptr;
  KelMathPoint* pb = b->GetEdgeCurve() ? (b->*point)() : nullptr;
  if (!pa || !pb) return pa ? a : pb ? b : nullptr;
  // Without a computed target no distance can be compared and a is taken; a tie also goes to a.
  if (!target.GetPatch() || !target.IsComputed()) return a;
  KelMathPoint t;
  target.GetPoint(t);
  return pb->SquareDistanceTo(t) < pa->SquareDistanceTo(t) ? b : a;
}
}  // namespace

// Redirects neighbour references from edge to a or b, counting only those listed in the contour.
// If neither is listed the reference becomes null, and the answer is still true.
bool KelM2TuvBorder::BRSuppressVE(KelM2TuvVEdge* edge, KelM2TuvVEdge* a, KelM2TuvVEdge* b) {
  KEL_NULLTRAP(_contour);
  KelM2TuvObjects* list = ContourVEdges();
  const bool hasA = list && a && list->Locate(a) > 0;
  const bool hasB = list && b && list->Locate(b) > 0;
  if (hasA && hasB) ErrObjectLevel("::BRSuppressVE : error : NYI choose one of two vedges\n");
  KelM2TuvVEdge* only = hasA && !hasB ? a : hasB && !hasA ? b : nullptr;
  bool replaced = false;
  for (int i = 0; i < _count; ++i) {
    KelM2TuvCouple* c = _couples[i];
    if (!c) continue;
    if (c->GetW1() == edge) {
      // W1 runs into the couple, so its end is measured against PP0; for W2 below it is the start
      // against PP1.
      c->SetW1(hasA && hasB ? Nearer(a, b, &KelM2TuvVEdge::GetEndMPt, c->GetPP0()) : only);
      replaced = true;
    }
    if (c->GetW2() == edge) {
      c->SetW2(hasA && hasB ? Nearer(a, b, &KelM2TuvVEdge::GetStartMPt, c->GetPP1()) : only);
      replaced = true;
    }
  }
  return replaced;
}

// A couple with one neighbour missing is merged into the couple on that empty side, found
// cyclically: of four couples, slot 0 has slot 3 before it.
int KelM2TuvBorder::SuppressCouple(KelM2TuvCouple* couple, int level) {
  static const int suppressDegen = KelM2TuvVars::KelM2TuvSuppressCoupleDegen;
  for (int i = 0; i < _count; ++i) {
    if (_couples[i] != couple) continue;
    const int n = _count;
    KelM2TuvVEdge* w1 = couple->GetW1();
    KelM2TuvVEdge* w2 = couple->GetW2();
    if (!w1 && w2) {
      TryToRemove(i, (i - 1 + n) % n, level);
      continue;
    }
    if (w1 && !w2) {
      TryToRemove(i, (i + 1) % n, level);
      continue;
    }
    if (w1 && w2 && couple->IsDegenerate() && couple->GetSide() < 4 && suppressDegen) {
      KelM2TuvFace* face = ContourMFace();
      // The couple goes only if its two neighbours already follow each other in the chain on the M
      // face; otherwise it stays without a message.
      if (w1->GetChainPrev(face) == w2 || w1->GetChainNext(face) == w2) RemoveCouple(i);
      continue;
    }
    KelUnicodeString text("::SuppressCouple : error : unable_to_suppress_couple ");
    if (KelM2TuvTraceModeMOBIDget()) AddStr(text, "(i%d", couple->GetM2TuvObjectId());
    AddStrSideLetter(couple->GetSide(), text, " on_side ", "\n");
    ErrObjectLevel("%s", text.ConvertToChar());
    DumpBorder();
  }
  return _count;
}

// Removes the couple at i and lets the one at j inherit its outer neighbour; the end parameters of
// the survivor do not change. The two ends that face each other must have no v-edge. Callers
// recognise a refusal by the unchanged count.
int KelM2TuvBorder::TryToRemove(int i, int j, int level) {
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, i);
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, j);
  KelM2TuvCouple* ci = _couples[i];
  KelM2TuvCouple* cj = _couples[j];
  KEL_NULLTRAP(ci);
  KEL_NULLTRAP(cj);
  // Callers name a cyclic neighbour, so the relation is cyclic: the last slot and slot 0 are
  // neighbours. Two couples are each other's both neighbours; slot numbers decide then, and
  // for slots that are no neighbours.
  const int n = _count;
  const bool next = j == (i + 1) % n, previous = j == (i - 1 + n) % n;
  // With two couples, i 1 and j 0, both tests hold and j > i makes slot 0 the previous one. With
  // five couples, i 4 and j 0, only next holds, so slot 0 comes after.
  const bool after = next && previous ? j > i : next ? true : previous ? false : j > i;
  if (i != j) {
    const bool refused = after ? (ci->GetW2() || cj->GetW1()) : (cj->GetW2() || ci->GetW1());
    if (refused) {
      ErrObjectLevel("::TryToRemove failed : error\n");
      return _count;
    }
  }
  static const int accepted = KelM2TuvVars::KelM2TuvClearInvalidCouples;
  // This stands before the first change, so a throw leaves the border as it was. With a setting of
  // 4, levels up to 3 throw.
  if (accepted >= 4 && accepted > level) {
    ErrTraceOfMFace(" KelM2TuvBorder::TryToRemove : error : QxdTryToRemove_not_accepted\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::TryToRemove : QxdTryToRemove_not_accepted");
  }
  // In a border of one couple, i equals j: the assignment then changes nothing and the couple is
  // simply removed.
  if (i != j && after)
    cj->SetW1(ci->GetW1());
  else
    cj->SetW2(ci->GetW2());
  RemoveCouple(i);
  return _count;
}

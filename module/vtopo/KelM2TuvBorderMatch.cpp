// How a couple of a border finds its partner across its patch side.
#include <cmath>

#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelMathVector2D.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"

namespace {

// Whether the neighbour slot of a couple continues the v-edge: both missing, or the slot's
// v-edge a chain neighbour of it.
bool Continues(KelM2TuvVEdge* slot, KelM2TuvVEdge* vedge) {
  if (!vedge) return !slot;
  return slot && slot->IsChainNeighbour(vedge);
}

}  // namespace

// Each couple on the side goes through the tests from strict to weak before the next slot is
// looked at, so a weaker match in an early slot is taken ahead of a full match in a later one.
// Only the second test sets oneSided; a hit through loose or through the neighbour flags leaves it
// false.
KelM2TuvCouple* KelM2TuvBorder::FindCoupleOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side, bool& oneSided,
                                                         unsigned char loose) {
  oneSided = false;
  for (int k = 0; k < _count; ++k) {
    KelM2TuvCouple* c = _couples[k];
    if (!c || c->GetSide() != side) continue;
    const bool m1 = Continues(c->GetW1(), a);
    const bool m2 = Continues(c->GetW2(), b);
    if (m1 && m2) return c;
    // One end matches and the other cannot be compared, because either the couple or the request
    // has no v-edge there.
    if ((m1 && (!c->GetW2() || !b)) || (m2 && (!c->GetW1() || !a))) {
      oneSided = true;
      return c;
    }
    if (loose && (m1 || m2)) return c;
    // The unmatched end lies next to a degenerate couple.
    if ((c->IsW1() && m2) || (c->IsW2() && m1)) return c;
  }
  // The fallback may merge couples, so slots of this border noted before the call may no longer
  // hold.
  return FindCoupleOnSideLoose(a, b, side);
}

// A neighbour couple whose far neighbour continues the v-edge is merged into the couple, which
// then continues it; after a merge before the couple the scan starts again. A merge that
// TryToRemove refuses leaves the border as it was: the scan goes on, since starting again would
// meet the same refusal forever. Every restart follows a removal, so the scan ends.
KelM2TuvCouple* KelM2TuvBorder::FindCoupleOnSideLoose(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side) {
  // Lets a merge go ahead even when the couple would end up with the same v-edge at both ends.
  const bool always = KelM2TuvVars::KelM2TuvTryToGetCouple != 0;
  int k = 0;
  while (k < _count) {
    KelM2TuvCouple* c = _couples[k];
    if (!c || c->GetSide() != side) {
      ++k;
      continue;
    }
    // Kept from before any merge: TryToRemove answers n - 1 exactly when it removed a couple.
    const int n = _count;
    bool m1 = false;
    if (!a) {
      m1 = !c->GetW1();
    } else if (!c->GetW1()) {
      const int p = (k - 1 + n) % n;
      KelM2TuvCouple* previous = _couples[p];
      // In a border of one couple the cyclic neighbour is the couple itself, which p != k
      // excludes.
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
      // After this merge the couple holds the W2 just tested against b, so m2 can be set without
      // scanning again; m1 was decided before and is not affected.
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

namespace {

double TolPTINOf(const KelM2TuvObject* object) {
  KEL_NULLTRAP(object->GetEngine());
  return object->GetContext().resolution;
}

double TolPTIN2Of(const KelM2TuvObject* object) {
  KEL_NULLTRAP(object->GetEngine());
  return object->GetContext().resolutionSquare;
}

KelM2TuvBorder* BorderOf(KelM2TuvObject* contour) {
  auto* k = static_cast<KelM2TuvVContour*>(contour);
  return k ? static_cast<KelM2TuvBorder*>(k->GetBorderObject()) : nullptr;
}

// A null v-edge matches nothing, even where a or b is null too, so an empty end is not mistaken
// for a missing chain neighbour.
bool IsOneOf(const KelM2TuvVEdge* vedge, const KelM2TuvVEdge* a, const KelM2TuvVEdge* b) {
  return vedge && (vedge == a || vedge == b);
}

void PointOf(const KelM2TuvPatchParam& pp, KelMathPoint& point) { pp.GetPoint(point); }

}  // namespace

// The list is 1-based and must hold non-null borders. Couples are added to what the list already
// contains, so the returned size includes earlier entries.
int KelM2TuvBorder::AppendCouplesOnSideOf(const KelM2TuvObjects& borders, int side, KelM2TuvObjects& couples) {
  for (int k = 1; k <= borders.Size(); ++k)
    static_cast<KelM2TuvBorder*>(borders[k])->AppendCouplesOnSide(side, couples);
  return couples.Size();
}

// Collects candidates in one of three ways, depending on whether the two neighbours of the couple
// differ, are one v-edge, or are both missing. A single candidate is returned without further
// test, several are left to SelectMatchingCouple with the resolution as tolerance, and none gives
// null.
KelM2TuvCouple* KelM2TuvBorder::GetCoupleOnAdjFace(KelM2TuvVContour* contour, int slot, int side, KelM2TuvVFace* adj) {
  if (!contour || !adj) return nullptr;
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  KelM2TuvCouple* c = _couples[slot];
  KEL_NULLTRAP(c);
  const int opp = KelM2TuvSurfUtility::Opposite(side);
  KelM2TuvObjects candidates;  // not owned: couples of the adjacent face's borders
  int n = 0;
  KelM2TuvVEdge* w1 = c->GetW1();
  KelM2TuvVEdge* w2 = c->GetW2();
  if (w1 != w2) {
    // The partner runs the other way: its w1 continues this couple's w2.
    unsigned char oneSided = 0;
    const unsigned char loose = c->IsW1() || c->IsW2() ? 1 : 0;
    n = adj->FindCouplesOnSideByVEdges(w2, w1, opp, loose, candidates, oneSided);
    // With the setting below 1 the search result is final, even when empty. Otherwise it must have
    // found something, and either both neighbours exist or the match was not one-sided. With the
    // setting at 1, one candidate, w1 null and oneSided set, the result is dropped and all couples
    // on the opposite side become candidates.
    const bool stand =
        KelM2TuvVars::KelM2TuvNONMANLoopSplit < 1 || (n > 0 && w1 && w2) || (n > 0 && !oneSided);
    if (!stand) {
      candidates.RemoveAll();
      KelM2TuvObjects borders;  // not owned
      adj->GetBordersOnSide(opp, borders);
      AppendCouplesOnSideOf(borders, opp, candidates);
      n = candidates.Size();
    }
  }
  if (w1 && w1 == w2) {
    // The contour is this one v-edge closed by the couple: the partner continues its chain
    // neighbours.
    KelM2TuvFace* mface = contour->GetVFace() ? contour->GetVFace()->GetMFace() : nullptr;
    KelM2TuvVEdge* before = w1->GetChainPrev(mface);
    KelM2TuvVEdge* after = w1->GetChainNext(mface);
    // Either chain neighbour is enough to find the border to search; the next one is tried only if
    // the previous one leads to none.
    KelM2TuvBorder* holder = before ? adj->FindBorderOfVEdge(before) : nullptr;
    if (!holder && after) holder = adj->FindBorderOfVEdge(after);
    if (holder) {
      candidates.RemoveAll();
      for (int k = 0; k < holder->_count; ++k) {
        KelM2TuvCouple* q = holder->_couples[k];
        if (!q || q->GetSide() != opp) continue;
        KelM2TuvVEdge* q1 = q->GetW1();
        KelM2TuvVEdge* q2 = q->GetW2();
        // The two chain neighbours may stand in either order. The weaker tests below need only one
        // of them, with the other end empty or marked by its neighbour flag.
        if ((q1 == before && q2 == after) || (q1 == after && q2 == before)) candidates.Append(q);
        if (q->IsW1() && IsOneOf(q2, before, after))
          candidates.Append(q);
        else if (q->IsW2() && IsOneOf(q1, before, after))
          candidates.Append(q);
        if (IsOneOf(q1, before, after) && !q2) candidates.Append(q);
        if (IsOneOf(q2, before, after) && !q1) candidates.Append(q);
      }
      n = candidates.Size();
    }
  }
  // Also reached when both neighbours are null. Here the adjacent face must have a border on the
  // opposite side, and the call throws without one even if candidates were found above.
  if (w1 == w2) {
    KelM2TuvObjects borders;  // not owned
    if (adj->GetBordersOnSide(opp, borders) == 0) {
      DumpBorder();
      ErrObjectLevel("::GetCoupleOnAdjFace : error : border_not_found_on_side\n");
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::GetCoupleOnAdjFace : border_not_found_on_side");
    }
    // Candidates from the chain search are kept; the whole side is taken only when there are none.
    if (n == 0) {
      AppendCouplesOnSideOf(borders, opp, candidates);
      n = candidates.Size();
    }
  }
  if (n == 0) return nullptr;
  if (n == 1) return static_cast<KelM2TuvCouple*>(candidates[1]);
  return c->SelectMatchingCouple(candidates, TolPTINOf(this));
}

// Works without looking at neighbour v-edges. The adjacent face must have exactly one contour, and
// that contour exactly one couple on the opposite side; otherwise the answer is null.
KelM2TuvCouple* KelM2TuvBorder::GetCoupleOnAdjFace_SingleFullOnSide(KelM2TuvVContour* contour, int slot, int side,
                                                                   KelM2TuvVFace* adj) {
  if (!contour || !adj) return nullptr;
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  KelM2TuvCouple* c = _couples[slot];
  if (!c) return nullptr;
  const bool cFull = c->IsFullOnSide(nullptr);
  KelM2TuvObjects* contours = adj->GetContours();
  if (!contours || contours->Size() != 1) return nullptr;
  auto* only = static_cast<KelM2TuvVContour*>((*contours)[1]);
  KelM2TuvBorder* border = BorderOf(only);
  if (!only->GetVEdges() || !border) return nullptr;
  KelM2TuvObjects onSide;  // not owned
  border->AppendCouplesOnSide(KelM2TuvSurfUtility::Opposite(side), onSide);
  if (onSide.Size() != 1) {
    if (IsTraceLevel2())
      ErrObjectLevel("::GetCoupleOnAdjFace_SingleFullOnSide : error : NYI nbCOonSideAdj=%d\n", onSide.Size());
    return nullptr;
  }
  auto* q = static_cast<KelM2TuvCouple*>(onSide[1]);
  // If either couple covers its whole side, the pair is accepted without measuring distances.
  if (q->IsFullOnSide(nullptr) || cFull) return q;
  // Squared distances against the squared resolution: ends match within TolPTIN.
  const double r2 = TolPTIN2Of(this);
  KelMathPoint p1, p2, q1, q2;
  PointOf(c->GetPP0(), p1);
  PointOf(c->GetPP1(), p2);
  PointOf(q->GetPP0(), q1);
  PointOf(q->GetPP1(), q2);
  // The couples may run in the same or in opposite directions, so both pairings of their ends are
  // tried. In each, both distances must be strictly below the limit.
  const bool direct = p1.SquareDistanceTo(q1) < r2 && p2.SquareDistanceTo(q2) < r2;
  const bool crossed = p1.SquareDistanceTo(q2) < r2 && p2.SquareDistanceTo(q1) < r2;
  if (direct || crossed) return q;
  if (IsTraceLevel2()) OutObjectLevel("::GetCoupleOnAdjFace_SingleFullOnSide : no geom matching couple\n");
  return nullptr;
}

namespace {

// Only PP0 is examined, so the position of PP1 has no say in the answer.
bool IsDegenerateOnBoundary(const KelM2TuvCouple* couple) {
  return couple->IsDegenerate() && couple->GetPP0().GetPosition().IsOnBorder();
}

void TraceParam(const KelM2TuvObject* object, const char* title, const KelM2TuvPatchParam& pp) {
  if (!IsTraceLevel2()) return;
  KelUnicodeString text;
  pp.AddStrParam(text, title, "\n");
  object->OutObjectLevel("%s", text.ConvertToChar());
}

// Whether every v-edge of the contour lies on one same side of its patch, and which.
bool AllOnOneSide(KelM2TuvVContour* contour, int& side) {
  KelM2TuvVFace* vface = contour->GetVFace();
  KelM2TuvObjects* vedges = contour->GetVEdges();
  if (!vface || !vedges || vedges->Size() == 0) return false;
  // The value -1 marks that no v-edge has been read yet. After a false answer side may hold the
  // side of an earlier v-edge, so it is meaningful only when the answer is true.
  side = -1;
  for (int k = 1; k <= vedges->Size(); ++k) {
    const int s = static_cast<KelM2TuvVEdge*>((*vedges)[k])->GetUVSide(vface->GetMFace(), vface->GetPatch());
    if (side >= 0 && s != side) return false;
    side = s;
  }
  return true;
}

}  // namespace

// Goes through the couples of every contour of the adjacent face and considers pairs in which at
// least one couple is degenerate on the patch boundary. Exactly one match is returned. Several
// matches are reported and give null with stop still false.
KelM2TuvCouple* KelM2TuvBorder::GetCoupleOnAdjFace_CornerDegen(KelM2TuvVContour* contour, int slot, int side,
                                                              KelM2TuvVFace* adj, bool& stop) {
  stop = false;
  if (!contour || !adj) return nullptr;
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  KelM2TuvCouple* c = _couples[slot];
  if (!c) return nullptr;
  const int opp = KelM2TuvSurfUtility::Opposite(side);
  const bool cDeg = IsDegenerateOnBoundary(c);
  KelM2TuvObjects matching;  // not owned
  KelM2TuvObjects* contours = adj->GetContours();
  const int nContours = contours ? contours->Size() : 0;
  for (int k = 1; k <= nContours; ++k) {
    KelM2TuvBorder* border = BorderOf((*contours)[k]);
    if (!border) continue;
    for (int i = 0; i < border->_count; ++i) {
      KelM2TuvCouple* q = border->_couples[i];
      if (!q) continue;
      const bool qDeg = IsDegenerateOnBoundary(q);
      if (!cDeg && !qDeg) continue;
      bool match = false;
      // The position of the degenerate couple decides. When both are degenerate, q is the one
      // tested, against the side opposite to the given one; when only c is, its position is tested
      // against the side opposite to that of q.
      if (qDeg) {
        TraceParam(this, " PP1pos     ", q->GetPP0());
        match = q->GetPP0().GetPosition().IsOnSide(opp);
      } else {
        TraceParam(this, " inputCouplePP1pos     ", c->GetPP0());
        match = c->GetPP0().GetPosition().IsOnSide(KelM2TuvSurfUtility::Opposite(q->GetSide()));
      }
      if (match) matching.Append(q);
    }
  }
  if (matching.Size() == 1) return static_cast<KelM2TuvCouple*>(matching[1]);
  if (matching.Size() > 1) {
    KelUnicodeString text;
    c->TraceThis(text, nullptr, nullptr);
    ErrObjectLevel("::GetCoupleOnAdjFace_CornerDegen : %s : error :  more than one matching solution NYI\n",
                   text.ConvertToChar());
    return nullptr;
  }
  // A degenerate couple facing a degenerate contour of two v-edges lying along another side
  // has nothing to match: the caller stops quietly.
  if (KelM2TuvVars::KelM2TuvVCUpdate >= 2 && cDeg && nContours == 1) {
    auto* only = static_cast<KelM2TuvVContour*>((*contours)[1]);
    int onSide = 4;
    // AllOnOneSide must run before the comparisons, since it fills onSide. V-edges lying along opp
    // do not stop the caller.
    if (only->GetDegenStatus() == M2TuvVCDegenStatus_Degen2VE && AllOnOneSide(only, onSide) && onSide < 4 &&
        onSide != opp)
      stop = true;
  }
  return nullptr;
}

namespace {

bool SameSurParam(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b) {
  // U and V are compared separately, each within an absolute 1e-10.
  const KelSurParam& p = a.GetSurParamRaw();
  const KelSurParam& q = b.GetSurParamRaw();
  return std::fabs(p.GetParamU() - q.GetParamU()) <= 1e-10 && std::fabs(p.GetParamV() - q.GetParamV()) <= 1e-10;
}

}  // namespace

// Works on copies of the two ends and writes them back together at the end. Take side 0, both ends
// at (0, 0) and a partner from (3, 1) to (0, 1): d0 is 10 and d1 is 1, so U comes from m0 and V
// from a, and b moves to (3, 0). The couple now spans U from 0 to 3.
void KelM2TuvBorder::AdjustDegenerateCouple(KelM2TuvCouple* degenerate, KelM2TuvCouple* partner) {
  KEL_NULLTRAP(degenerate);
  KEL_NULLTRAP(partner);
  KelM2TuvPatchParam a = degenerate->GetPP0();
  KelM2TuvPatchParam b = degenerate->GetPP1();
  const KelM2TuvPatchParam& m0 = partner->GetPP0();
  const KelM2TuvPatchParam& m1 = partner->GetPP1();
  const double d0 = (a - m0).SquareNorm();
  const double d1 = (b - m1).SquareNorm();
  // The end farther from its counterpart decides: x is the partner's end in that pair and y the
  // couple's own.
  const KelM2TuvPatchParam& x = d0 > d1 ? m0 : m1;
  const KelM2TuvPatchParam y = d0 > d1 ? a : b;
  const int side = degenerate->GetSide();
  // Only sides 0 and 2 take U from the partner and keep their own V; every other side value does
  // the reverse.
  const bool alongU = side == 0 || side == 2;
  const double u = alongU ? x.GetSurParamRaw().GetParamU() : y.GetSurParamRaw().GetParamU();
  const double v = alongU ? y.GetSurParamRaw().GetParamV() : x.GetSurParamRaw().GetParamV();
  // When y is a, b moves. When y is b, a moves, unless both ends coincide; then it is b again.
  KelM2TuvPatchParam& moved = SameSurParam(a, y) ? b : a;
  moved.SetParam(u, v, 5, 5);
  degenerate->SetPPs(a, b, side);
}

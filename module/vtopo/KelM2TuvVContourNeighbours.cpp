// The v-edges of the neighbouring virtual faces that meet a contour's v-edge end on the patch
// border, and the fan of them met around a degenerated corner.
#include <algorithm>
#include <memory>

#include "KelGeoFactory.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelTolerance.h"

namespace {

// A null face or v-edge gives null, which lets GetVEdgeBetween pass b on without testing it first.
KelM2TuvBorder* BorderHolding(KelM2TuvVFace* face, KelM2TuvVEdge* vedge) {
  return face && vedge ? face->FindBorderOfVEdge(vedge) : nullptr;
}

// A null v-edge is held by no face, so a fan walk without a v-edge to reach ends by one of its
// other exits.
bool Holds(KelM2TuvVFace* face, KelM2TuvVEdge* vedge) { return face && face->FindContourOfVEdge(vedge); }

}  // namespace

// The patch border proposes up to two v-edges at the given end of a, and the count k decides how
// one is chosen. The list is non-null only when a fan was walked, and it then belongs to the
// caller. Without border, end is left as the caller set it.
KelM2TuvVEdge* KelM2TuvVContour::GetVEdgeBetween(KelM2TuvVEdge* a, int endA, KelM2TuvVEdge* b, int endB,
                                                 KelM2TuvObjects*& list, int& end) {
  list = nullptr;
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border) return nullptr;
  KelM2TuvVEdge* candidates[2] = {nullptr, nullptr};
  int codes[2] = {10, 10};
  const int k = border->GetAdjEdgesVC(a, endA, candidates, codes, _vface, this);
  KelM2TuvVEdge* answer = nullptr;
  // A count of -1 settles the answer at once, without a fan; a count of 1 gives the same candidate
  // but still walks the fan towards b.
  if (k == -1) {
    answer = candidates[0];
    end = codes[0];
  } else if (k == 1) {
    answer = candidates[0];
    end = codes[0];
    list = GetAdjToDegeneratedEdges(a, answer, b);
  } else {
    int degenerate = -1;
    for (int i = 0; i < k && i < 2 && !answer; ++i) {
      KelM2TuvVEdge* c = candidates[i];
      if (!c) continue;
      KelM2TuvVFace* adjacent = _vface ? _vface->GetAdjVFace(border->GetSideOfEdge(c)) : nullptr;
      if (!adjacent) {
        ErrObjectLevel(" : KelM2TuvVContour::GetVEdgeBetween : error : adjacent_face_not_face\n");
        KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::GetVEdgeBetween : adjacent_face_not_face");
      }
      // A candidate joins a to b directly only if b lies on the same border of the adjacent face
      // and has the candidate as a neighbour there. No fan is needed then, and list stays null.
      KelM2TuvBorder* ofB = BorderHolding(adjacent, b);
      KelM2TuvBorder* ofC = BorderHolding(adjacent, c);
      if (!ofB) {
        if (!ofC) {
          ErrObjectLevel(" : KelM2TuvVContour::GetVEdgeBetween : error : border_not_found\n");
          KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::GetVEdgeBetween : border_not_found");
        }
        // Kept as a fallback: b is not on this face, but its border has a degenerate couple, so
        // the fan can go on through it. If both candidates qualify, the second is kept.
        if (ofC->HasDegenerateCouple()) degenerate = i;
        continue;
      }
      if (ofB != ofC) continue;
      KelM2TuvVEdge* forB[2] = {nullptr, nullptr};
      int codesB[2] = {10, 10};
      ofB->GetAdjEdgesVC(b, 10, forB, codesB, adjacent, nullptr);
      if (forB[0] == c || forB[1] == c) {
        answer = c;
        end = codes[i];
      }
    }
    if (!answer) {
      int chosen = degenerate;
      // Without such a fallback the candidate whose near end is closest to b wins. Squared
      // distances of 4 and 1 choose the second; on a tie the first stays.
      if (chosen < 0) {
        double best = -1.0;
        for (int i = 0; i < k && i < 2; ++i) {
          if (!candidates[i] || !b) continue;
          KelMathPoint* near = candidates[i]->GetEndPointNearestTo(b);
          if (!near) continue;
          const double d = std::min(near->SquareDistanceTo(*b->GetStartMPt()), near->SquareDistanceTo(*b->GetEndMPt()));
          if (best < 0.0 || d < best) {
            best = d;
            chosen = i;
          }
        }
      }
      answer = chosen >= 0 ? candidates[chosen] : nullptr;
      end = chosen >= 0 ? codes[chosen] : 10;
      list = GetAdjToDegeneratedEdges(a, answer, b);
    }
  }
  if (GetTraceLevelAtCreation() > 1)
    OutObjectLevel("::GetVEdgeBetween /e1 %d/e2 %d -> %p oLVE = %d\n", endA, endB, static_cast<void*>(answer),
                   list ? list->Size() : 0);
  return answer;
}

// Walks from virtual face to virtual face around the corner and collects the v-edge crossed at
// each step, until a face holds toReach. Null means that there was nothing to walk, for instance
// because the first face already holds it; otherwise the caller owns the list, which starts with
// between.
KelM2TuvObjects* KelM2TuvVContour::GetAdjToDegeneratedEdges(KelM2TuvVEdge* begin, KelM2TuvVEdge* between,
                                                            KelM2TuvVEdge* toReach) {
  if (!between) {
    KelUnicodeString text("iVEbegin   : ");
    if (begin) begin->TraceThisNoData(text, nullptr, nullptr);
    text.Append("\niVEtoreach : ");
    if (toReach) toReach->TraceThisNoData(text, nullptr, nullptr);
    text.Append("\n");
    ErrStr(text);
    DumpVCO("GetAdjToDegeneratedEdges");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::GetAdjToDegeneratedEdges : vedge_between_is_NULL");
  }
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  if (!border) return nullptr;
  KEL_NULLTRAP(_vface);
  int side = border->GetSideOfEdge(between);
  KelM2TuvVFace* first = _vface->GetAdjVFace(side);
  if (!first || Holds(first, toReach)) return nullptr;
  const bool early = KelM2TuvVars::KelM2TuvNONMANLoopSplit > 0;
  // A plain distance, not a squared one: a resolution of 0.001 gives 0.1. The -1 without factory
  // switches the distance test off.
  const double far = GetFactory() ? 100.0 * GetFactory()->GetTolerance().GetResolution() : -1.0;
  auto list = std::make_unique<KelM2TuvObjects>();
  list->Append(between);
  KelM2TuvVEdge* current = between;
  KelM2TuvVFace* face = first;
  const auto fail = [&](const char* text) {
    list.reset();
    ErrObjectLevel(" : KelM2TuvVContour::GetAdjToDegeneratedEdges : error : %s\n", text);
    KelUnicodeString message("KelM2TuvVContour::GetAdjToDegeneratedEdges : ");
    message.Append(text);
    KelM2TuvThrowError_InternalErrorMiscError(message.ConvertToChar());
  };
  for (;;) {
    KelM2TuvBorder* b = BorderHolding(face, current);
    if (!b) fail("border_not_found");
    KelM2TuvVEdge* next = nullptr;
    if (b->HasDegenerateCouple()) {
      next = b->GetEdgeNextToDegenerate(side);
      if (!next) {
        KelM2TuvVFace* across = face->GetAdjVFace(side);
        KEL_NULLTRAP(across);
        next = b->GetEdgeNextToDegenerate(side);
      }
    } else {
      KelM2TuvVEdge* w1 = nullptr;
      KelM2TuvVEdge* w2 = nullptr;
      border->GetCoupleVEdgesOfEdge(current, w1, w2);
      if (w1 == w2) break;
      // The walk came in through side, so current lies on the opposite side of this face. From
      // side 1, opposite is 3 and the next side is 0 or 2, depending on which of the couple begin
      // is.
      const int opposite = (side + 2) % 4;
      int nextSide;
      if (begin == w1) {
        nextSide = (opposite + 1) % 4;
        b->SetMissingW2OfEdge(current, begin);
      } else {
        nextSide = (opposite + 3) % 4;
        b->SetMissingW1OfEdge(current, begin);
      }
      next = b->GetEdgeAtCorner(nextSide, opposite);
      if (!next) {
        KelM2TuvVFace* across = face->GetAdjVFace(nextSide);
        if (!across) {
          if (early) break;
          KEL_NULLTRAP(across);
        }
        // The face across makes its v-edges before the corner is asked a second time.
        across->MakeVEdges();
        next = b->GetEdgeAtCorner(nextSide, opposite);
      }
      side = nextSide;
      // In the early mode a v-edge that starts too far from between no longer belongs to the
      // corner, so the walk stops and keeps what it has.
      if (next && early && far >= 0.0) {
        KelMathPoint* p = next->GetEndPointNearestTo(between);
        KelMathPoint* q = between->GetEndPointNearestTo(next);
        if (p && q && p->DistanceTo(*q) > far) break;
      }
    }
    if (!next) {
      if (early) break;
      fail("unable_to_find_vedge_between");
    }
    face = face->GetAdjVFace(side);
    KEL_NULLTRAP(face);
    list->Append(next);
    current = next;
    if (Holds(face, toReach)) break;
    // Back at the first face without meeting toReach: the error also keeps the loop from turning
    // forever.
    if (face == first) fail("border_not_found_after_one_loop");
  }
  if (GetTraceLevelAtCreation() > 1) OutObjectLevel(" -> lstEdges = %d \n", list->Size());
  return list.release();
}

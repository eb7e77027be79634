/*
 * Keeps the outline of a contour on its patch as an ordered array of couples; a couple lies on one
 * patch side between two border parameters and can name a v-edge at either end. A build deletes
 * the old couples, fills the array with the four plain sides of a patch or with the path between
 * two v-edges, and then marks the neighbours of degenerate couples. The queries scan this array by
 * side, edge, parameter or corner, so their answers and slots hold until the next build.
 */
#include "KelM2TuvBorder.h"

#include <algorithm>
#include <vector>

#include "KelEdgeCurve.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelXlatorTextBuilders.h"

KEL_IMPLEMENT_CLASS(KelM2TuvBorder, KelM2TuvObject)

namespace {
// The calls in BuildCouplesOnPatch fix the side numbers: side 0 is the lowest V, 1 the highest U,
// 2 the highest V and 3 the lowest U. The corner at highest U and lowest V therefore carries sides
// 0 and 1.
KelM2TuvPatchParam CornerOf(KelM2TuvPatch* patch, bool upperU, bool upperV, int side1, int side2) {
  KelM2TuvPatchParam low, high;
  patch->GetPPMin(low);
  patch->GetPPMax(high);
  KelM2TuvPatchParam corner = low;
  corner.SetParam((upperU ? high : low).GetSurParamRaw().GetParamU(),
                  (upperV ? high : low).GetSurParamRaw().GetParamV(), side1, side2);
  return corner;
}
}  // namespace

KelM2TuvBorder::KelM2TuvBorder(KelM2TuvEngine* engine, KelM2TuvVContour* contour)
    : KelM2TuvObject(engine, KelM2TuvTypeBOR), _contour(contour) {}

KelM2TuvBorder::~KelM2TuvBorder() {
  for (int i = 0; i < _count; ++i) DeleteCouple(_couples[i]);
  delete[] _couples;
  _couples = nullptr;
  _count = _capacity = 0;
  _contour = nullptr;
}

// Releases the couple's edge while the couple can still be asked for it. A bare delete would skip
// this Release, so the border removes its couples through here.
void KelM2TuvBorder::DeleteCouple(KelM2TuvCouple* couple) {
  if (!couple) return;
  if (KelM2TuvVEdge* edge = couple->GetEdge()) edge->Release();
  delete couple;
}

// The line goes out under the M face's object with the border's name in front; without a face the
// border reports it under itself.
void KelM2TuvBorder::ErrTraceOfMFace(const char* text) const {
  if (KelM2TuvFace* face = ContourMFace()) {
    KelUnicodeString name;
    TraceName(name);
    KelM2TuvFaceServices::Get().AsObject(face)->ErrObjectLevel("%s%s", name.ConvertToChar(), text);
    return;
  }
  ErrObjectLevel("%s", text);
}

// --- building ---

int KelM2TuvBorder::BuildCouplesOnPatch(KelM2TuvPatch* patch) {
  // Without a patch the couples of the previous build stay in place.
  if (!patch) return 1;
  for (int i = 0; i < _count; ++i) DeleteCouple(_couples[i]);
  delete[] _couples;
  _capacity = _count = 4;
  _couples = new KelM2TuvCouple*[4];
  // Each corner ends one couple and starts the following one, so the four couples close into a
  // ring, from c30 along side 0 to c01 and finally along side 3 back to c30. None of them carries
  // a v-edge.
  const KelM2TuvPatchParam c30 = CornerOf(patch, false, false, 3, 0), c01 = CornerOf(patch, true, false, 0, 1),
                           c12 = CornerOf(patch, true, true, 1, 2), c23 = CornerOf(patch, false, true, 2, 3);
  _couples[0] = new KelM2TuvCouple(GetEngine(), 0, nullptr, c30, nullptr, c01);
  _couples[1] = new KelM2TuvCouple(GetEngine(), 1, nullptr, c01, nullptr, c12);
  _couples[2] = new KelM2TuvCouple(GetEngine(), 2, nullptr, c12, nullptr, c23);
  _couples[3] = new KelM2TuvCouple(GetEngine(), 3, nullptr, c23, nullptr, c30);
  UpdateNeighbourFlags();
  return 0;
}

int KelM2TuvBorder::BuildCouples(KelM2TuvPatch*, KelM2TuvVEdge* a, const KelM2TuvPatchParam& pA, KelM2TuvVEdge* b,
                                 const KelM2TuvPatchParam& pB) {
  for (int i = 0; i < _count; ++i) DeleteCouple(_couples[i]);
  delete[] _couples;
  _capacity = 10;
  _count = 0;
  _couples = new KelM2TuvCouple*[10]();
  // The two-edge case appends its couples after all its tests have passed, so when it answers
  // false the array is still empty for Init.
  if (!BuildCouplesOfTwoVEdges(a, pA, b, pB)) {
    const int result = Init(a, pA, b, pB);
    if (result) return result;
  }
  // Comes last because a neighbour may lie across the end of the array, which needs the final
  // count.
  UpdateNeighbourFlags();
  return 0;
}

void KelM2TuvBorder::Append(KelM2TuvCouple* couple) { InsertCoupleAfter(_count - 1, couple); }

// Walks the patch border from pA, one side per couple, until a couple contains pB. With pA on side
// 0 and pB on side 2 it stores pA to corner 0-1 with a as W1, corner 0-1 to corner 1-2 without
// v-edges, and corner 1-2 to pB with b as W2.
int KelM2TuvBorder::Init(KelM2TuvVEdge* a, const KelM2TuvPatchParam& pA, KelM2TuvVEdge* b,
                         const KelM2TuvPatchParam& pB) {
  KelM2TuvPatchParam cur = pA;
  bool first = true;
  const bool traced = GetTraceLevel() >= 100;
  for (;;) {
    // An inside position lies on no side, so the walk would have no side to follow.
    if (cur.GetPosition().IsInside()) {
      ErrTraceOfMFace("::GetDirectPatchParam : error : BorderParam_is_Inside\n");
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::Init : BorderParam_is_Inside");
    }
    int s0, s1;
    cur.GetPosition().GetSides(s0, s1);
    // Side numbers of 4 and above count as no side. From side 1 alone (1, 4) the pair becomes 2
    // and 1, and from corner 0-1 it becomes 1 and 2, so both lead to corner 1-2 and the couple
    // lies on their common side 1.
    const int c0 = s0 < 4 ? (s0 + 1) % 4 : s1;
    const int c1 = s1 < 4 ? (s1 + 1) % 4 : s0;
    KelM2TuvPatchPosition corner;
    corner.SetFromSides(c0, c1);
    KelM2TuvPatchParam next;
    if (KelM2TuvPatch* patch = ContourPatch()) patch->GetBorderParam(corner, next);
    const int side = KelM2TuvPatchPosition::GetCommonSide(cur.GetPosition(), corner);
    if (traced) {
      KelUnicodeString text;
      AddStrPatchParamPoint(cur, text, "ppcur ", "", "(%.6f,%.6f)", 1);
      AddStrPatchParamPoint(next, text, " ppd ", "\n", "(%.6f,%.6f)", 1);
      OutObjectLevel("%s", text.ConvertToChar());
    }
    auto* couple = new KelM2TuvCouple(GetEngine(), side, first ? a : nullptr, cur, nullptr, next);
    // pB is looked for while the couple still reaches to the corner; the couple that contains it
    // is then cut back to end at pB.
    const bool last = couple->ContainsParam(pB);
    if (last) {
      couple->SetW2(b);
      couple->SetPP1(pB, side);
    }
    // This also bounds a walk that does not meet pB: BuildCouples gives room for ten couples, and
    // an eleventh is deleted and reported instead of stored.
    if (_count >= _capacity) {
      DeleteCouple(couple);
      ErrObjectLevel("::Init : error : overrides_size_of field '_couples' : _nb=%d and _max=%d\n", _count, _capacity);
      KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::Init : overrides_size_of field '_couples'");
    }
    _couples[_count++] = couple;
    if (last) return 0;
    cur = next;
    first = false;
  }
}

// Handles a contour of exactly two v-edges that follow each other, lie on the same patch side and
// have curves that coincide within the context's confusion. It then stores two couples on that
// side, each naming both v-edges, in place of a walk around the patch.
bool KelM2TuvBorder::BuildCouplesOfTwoVEdges(KelM2TuvVEdge* a, const KelM2TuvPatchParam& pA, KelM2TuvVEdge* b,
                                             const KelM2TuvPatchParam& pB) {
  if (!a || !b || a == b || !_contour) return false;
  KelM2TuvObjects* vedges = ContourVEdges();
  if (!vedges || vedges->Size() != 2) return false;
  KelM2TuvFace* face = ContourMFace();
  if (a->GetChainPrev(face) != b && a->GetChainNext(face) != b) return false;
  KelM2TuvPatch* patch = ContourPatch();
  const int side = VEdgeSide(a, face, patch);
  // A side of 4 or more means that the v-edge lies along no single side, so equal answers alone
  // are not enough.
  if (side != VEdgeSide(b, face, patch) || side >= 4) return false;
  if (pA.GetPosition().GetWord() != pB.GetPosition().GetWord()) return false;
  if (!a->GetEngine()) return false;
  if (!KelM2TuvConfusionGeomTool::TryConfusion(a->GetContext(), a->GetEdgeCurve(), b->GetEdgeCurve(),
                                               a->GetContext().confusion))
    return false;
  KelM2TuvPatchParam a0, a1, b0, b1;
  VEdgeEnds(a, face, patch, a0, a1);
  VEdgeEnds(b, face, patch, b0, b1);
  KelMathPoint p, q0, q1;
  a0.GetPoint(p);
  b0.GetPoint(q0);
  b1.GetPoint(q1);
  const double d0 = p.DistanceTo(q0), d1 = p.DistanceTo(q1);
  // Pairs the ends by distance from a0: with d0 = 0.1 and d1 = 5, b0 goes with a0 and b1 with a1.
  // Equal distances choose b1 for a0.
  const bool nearFirst = d1 > d0;
  Append(new KelM2TuvCouple(GetEngine(), side, a, a0, b, nearFirst ? b0 : b1));
  Append(new KelM2TuvCouple(GetEngine(), side, b, a1, a, nearFirst ? b1 : b0));
  return true;
}

// Marks the end of the couple before a degenerate one and the start of the couple after it,
// treating the array as a ring. With four couples and slot 0 degenerate, slot 3 gets its W2 flag
// and slot 1 its W1 flag; adding _count keeps the index from going negative.
void KelM2TuvBorder::UpdateNeighbourFlags() {
  for (int i = 0; i < _count; ++i) {
    if (!_couples[i] || !_couples[i]->IsDegenerate()) continue;
    _couples[(i - 1 + _count) % _count]->SetW2Flag(true);
    _couples[(i + 1) % _count]->SetW1Flag(true);
  }
}

// --- queries ---

void KelM2TuvBorder::BorderThrowOnInvalidCoupleIndex(const char* file, int line, int slot) const {
  if (slot >= 0 && slot < _count) return;
  ErrObjectLevel("::BorderThrowOnInvalidCoupleIndex : error : file %s line %d : couple index %d out of [0,%d]\n",
                 file, line, slot, _count);
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBorder::BorderThrowOnInvalidCoupleIndex");
}

// The array stays owned by the border, and the next build deletes it together with its couples.
KelM2TuvCouple** KelM2TuvBorder::GetCouples(int& count) const {
  count = _count;
  return _couples;
}

KelM2TuvCouple* KelM2TuvBorder::GetCouple(int slot) const {
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  return _couples[slot];
}

void KelM2TuvBorder::GetCoupleVEdges(int slot, KelM2TuvVEdge*& w1, KelM2TuvVEdge*& w2) const {
  BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, slot);
  // An empty slot leaves w1 and w2 as the caller set them, which is why GetCoupleVEdgesOfEdge
  // clears both beforehand.
  if (!_couples[slot]) return;
  w1 = _couples[slot]->GetW1();
  w2 = _couples[slot]->GetW2();
}

void KelM2TuvBorder::GetCoupleVEdgesOfEdge(KelM2TuvVEdge* edge, KelM2TuvVEdge*& w1, KelM2TuvVEdge*& w2) const {
  w1 = w2 = nullptr;
  int slot;
  if (FindCoupleOfEdge(edge, slot)) GetCoupleVEdges(slot, w1, w2);
}

// The first match wins, and slot is written only on success. A null edge matches the first couple
// that has no edge.
bool KelM2TuvBorder::FindCoupleOfEdge(KelM2TuvVEdge* edge, int& slot) const {
  for (int i = 0; i < _count; ++i) {
    if (_couples[i] && _couples[i]->GetEdge() == edge) {
      slot = i;
      return true;
    }
  }
  return false;
}

// Answers 4, one past the side numbers 0 to 3, when no couple has the edge.
int KelM2TuvBorder::GetSideOfEdge(KelM2TuvVEdge* edge) const {
  int slot;
  return FindCoupleOfEdge(edge, slot) ? _couples[slot]->GetSide() : 4;
}

bool KelM2TuvBorder::HasCoupleOnSide(int side) const {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && _couples[i]->GetSide() == side) return true;
  return false;
}

// The answer is the size of the whole list, including what it held before the call.
int KelM2TuvBorder::AppendCouplesOnSide(int side, KelM2TuvObjects& list) const {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && _couples[i]->GetSide() == side) list.Append(_couples[i]);
  return list.Size();
}

// Answers the found slot plus one, so 0 means none and the answer serves as the next start. For
// couples on sides 0, 1, 1 and side 1, start 0 gives 2, start 2 gives 3 and start 3 gives 0.
int KelM2TuvBorder::FindNextCoupleOnSide(int side, int start) const {
  if (start < 0) BorderThrowOnInvalidCoupleIndex(__FILE__, __LINE__, start);
  for (int i = start; i < _count; ++i)
    if (_couples[i] && _couples[i]->GetSide() == side) return i + 1;
  return 0;
}

// Skips degenerate couples by recursion and answers the slot after the one found. If the rest of
// the array is degenerate, the last slot answers _count with a null edge, so a caller must test
// the edge too; 0 comes only for a slot past the end.
int KelM2TuvBorder::NextNonDegenerateEdge(int slot, KelM2TuvVEdge*& edge) const {
  if (slot >= _count) return 0;
  KelM2TuvCouple* couple = _couples[slot];
  KEL_NULLTRAP(couple);
  if (!couple->IsDegenerate()) {
    edge = couple->GetEdge();
    return slot + 1;
  }
  const int next = NextNonDegenerateEdge(slot + 1, edge);
  if (next) return next;
  edge = nullptr;
  return slot + 1;
}

// Steps like NextNonDegenerateEdge but skips nothing, so edge may be null for a couple without
// one.
int KelM2TuvBorder::NextBorderEdge(int slot, KelM2TuvVEdge*& edge) const {
  if (slot < 0 || slot >= _count) return 0;
  KelM2TuvCouple* couple = _couples[slot];
  KEL_NULLTRAP(couple);
  edge = couple->GetEdge();
  return slot + 1;
}

bool KelM2TuvBorder::HasDegenerateCouple() const {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && _couples[i]->IsDegenerate()) return true;
  return false;
}

// A border without couples also answers true.
bool KelM2TuvBorder::AreAllCouplesDegenerate() const {
  for (int i = 0; i < _count; ++i)
    if (_couples[i] && !_couples[i]->IsDegenerate()) return false;
  return true;
}

// The order matters: pA must lie in the couple that holds pB or in a later one. With pB only in
// slot 1, a pA only in slot 3 gives true and one only in slot 0 gives false. Within a single
// couple their order is not compared.
bool KelM2TuvBorder::IsIncludingParams(const KelM2TuvPatchParam& pA, const KelM2TuvPatchParam& pB) const {
  for (int i = 0; i < _count; ++i) {
    if (!_couples[i] || !_couples[i]->ContainsParam(pB)) continue;
    for (int j = i; j < _count; ++j)
      if (_couples[j] && _couples[j]->ContainsParam(pA)) return true;
  }
  return false;
}

// Answers true when exactly one couple lies on the side and fills it within the tolerance. The
// flag degenerate is also set for a single couple that does not fill the side, but stays false
// when there are none or several.
bool KelM2TuvBorder::GetSingleCoupleOnSide(int side, const double* relativeTolerance, KelM2TuvVFace* vface,
                                           bool& degenerate) const {
  degenerate = false;
  if (!vface) return false;
  KelM2TuvCouple* single = nullptr;
  for (int i = 0; i < _count; ++i) {
    if (!_couples[i] || _couples[i]->GetSide() != side) continue;
    if (single) return false;
    single = _couples[i];
  }
  if (!single) return false;
  degenerate = single->IsDegenerate();
  return single->IsFullOnSide(relativeTolerance);
}

// When both neighbours of a degenerate couple lie on the side, the following one overrides the
// preceding one. If that leaves no edge, the search goes on to the next degenerate couple.
KelM2TuvVEdge* KelM2TuvBorder::GetEdgeNextToDegenerate(int side) const {
  for (int i = 0; i < _count; ++i) {
    if (!_couples[i] || !_couples[i]->IsDegenerate()) continue;
    KelM2TuvCouple* before = _couples[(i - 1 + _count) % _count];
    KelM2TuvCouple* after = _couples[(i + 1) % _count];
    KelM2TuvVEdge* answer = nullptr;
    if (before && before->GetSide() == side) answer = before->GetEdge();
    if (after && after->GetSide() == side) answer = after->GetEdge();
    if (answer) return answer;
  }
  return nullptr;
}

KelM2TuvVEdge* KelM2TuvBorder::GetEdgeAtCorner(int side1, int side2) const {
  for (int i = 0; i < _count; ++i) {
    KelM2TuvCouple* couple = _couples[i];
    if (!couple || couple->GetSide() != side1 || i + 1 >= _count) continue;
    KelM2TuvCouple* next = _couples[i + 1];
    KelM2TuvCouple* previous = _couples[(i - 1 + _count) % _count];
    const bool collected = (next && next->GetSide() == side2) || (next && previous && previous->GetSide() == side2);
    if (!collected) continue;
    // A neighbour on side2 is not enough: one end of the couple itself must also touch side2.
    if (couple->GetPP0().GetPosition().IsOnSide(side2) || couple->GetPP1().GetPosition().IsOnSide(side2))
      return couple->GetEdge();
  }
  return nullptr;
}

// Finds the v-edges that meet the given end of edge, where 0 is the start, 1 the end and 10 either
// or undetermined. A positive answer counts the entries written, so the arrays need room for all
// couples that name the edge. The answer -1 means one fallback entry from a degenerate couple, 0
// none, and -1000 that vface is null.
int KelM2TuvBorder::GetAdjEdgesVC(KelM2TuvVEdge* edge, int extremity, KelM2TuvVEdge** edges, int* extremities,
                                  KelM2TuvVFace* vface, KelM2TuvVContour* contour) const {
  if (!vface) return -1000;
  if (!edges || !extremities) return 0;
  std::vector<KelM2TuvCouple*> regular, degenerate;
  for (int i = 0; i < _count; ++i) {
    KelM2TuvCouple* c = _couples[i];
    if (!c || (c->GetW1() != edge && c->GetW2() != edge)) continue;
    (c->IsDegenerate() ? degenerate : regular).push_back(c);
  }
  int solutions = 0;
  for (KelM2TuvCouple* c : regular) {
    KelM2TuvVEdge* w = c->GetEdge();
    if (!w || !edge) continue;
    // Without a contour there are no orientations to compare, so all edges of regular couples are
    // taken with their end undetermined.
    if (!contour) {
      edges[solutions] = w;
      extremities[solutions++] = 10;
      continue;
    }
    if (!HasPCurveInContour(w, contour)) continue;
    const int o1 = OrientationInContour(contour, w), o2 = OrientationInContour(contour, edge);
    const bool byW1 = c->GetW1() == edge, byW2 = c->GetW2() == edge;
    // Works out which end of w touches the edge. With o1 = 1 it is end 0 when the edge is the
    // couple's W1 and end 1 when it is W2; with o1 = 0 the two swap.
    int candidate;
    if (byW1 && byW2)
      candidate = o1 != o2 ? extremity : (extremity == 0 ? 1 : extremity == 1 ? 0 : 10);
    else if (byW1)
      candidate = o1 < 1 ? 1 : 0;
    else
      candidate = o1 > 0 ? 1 : 0;
    bool solution;
    if (extremity == 10) {
      solution = candidate != 10;
    } else if (candidate == 10) {
      solution = false;
    } else if (o2 == 1) {
      // For an edge with orientation 1 its end 1 is met where it is W1 and its end 0 where it is
      // W2; for other orientations it is the reverse. So with both orientations 1, a couple with
      // the edge as W1 joins end 1 of the edge to end 0 of w.
      solution = extremity == 1 ? byW1 : byW2;
    } else {
      solution = extremity == 0 ? byW1 : byW2;
    }
    if (!solution) continue;
    edges[solutions] = w;
    extremities[solutions++] = candidate;
  }
  int result = solutions;
  if (!solutions) {
    // Read once, on the first call that gets here; later changes of the setting have no effect on
    // this method.
    static const int split = KelM2TuvVars::KelM2TuvNONMANLoopSplit;
    double best = -1;
    for (KelM2TuvCouple* c : degenerate) {
      KelM2TuvVEdge* other = c->GetW1() == edge ? c->GetW2() : c->GetW1();
      if (!other) {
        // The couple names no second v-edge, so the edge of a neighbouring couple stands in: the
        // next slot, or the previous one for the last slot. Of four couples, slot 1 takes slot 2
        // and slot 3 also takes slot 2. This ends the search and replaces an earlier candidate.
        int k = 0;
        while (_couples[k] != c) ++k;
        KelM2TuvCouple* neighbour = k + 1 == _count ? _couples[(k - 1 + _count) % _count] : _couples[(k + 1) % _count];
        edges[0] = neighbour ? neighbour->GetEdge() : nullptr;
        extremities[0] = 10;
        result = -1;
        break;
      }
      double d = 0;
      if (split >= 1 && edge) {
        KelMathPoint* nearest = other->GetEndPointNearestTo(edge);
        KelMathPoint* end = extremity == 0 ? edge->GetStartMPt() : edge->GetEndMPt();
        if (nearest && end) d = nearest->SquareDistanceTo(*end);
      }
      // A negative best means that there is no candidate yet. With split at 1 or more the smallest
      // squared distance wins, and a missing point counts as distance 0; with split at 0 the first
      // candidate is final.
      if (d < best || best < 0) {
        edges[0] = other;
        extremities[0] = 10;
        best = d;
        result = -1;
        if (split == 0) break;
      }
    }
  }
  if (GetTraceLevel() >= 2) {
    KelUnicodeString text;
    if (edge) edge->TraceName(text);
    AddStr(text, " %d -> nsol = %d ", extremity, result);
    // A negative result still has one entry to print, at index 0.
    for (int i = 0; i < (result < 0 ? 1 : result); ++i) {
      if (edges[i]) edges[i]->TraceName(text);
      AddStr(text, " %d ", extremities[i]);
    }
    OutObjectLevel("::GetAdjEdgesVC %s\n", text.ConvertToChar());
  }
  return result;
}

void KelM2TuvBorder::DumpBorder() const {
  if (!GetTraceLevel()) return;
  OutObjectLevelNoData("::DumpBorder\n");
  for (int i = 0; i < _count; ++i) {
    KelUnicodeString text;
    AddStr(text, "%d-couples : ", i);
    if (_couples[i])
      _couples[i]->TraceThis(text, nullptr, nullptr);
    else
      text += "NULL";
    text += "\n";
    OutStr(text);
  }
}

/*
 * Collects, for each corner of a contour, the v-edges that meet there. MakeCornerVEdgesInVC works
 * in two passes: the first walks the ring of couples and opens a record with the contour's own two
 * v-edges, the second looks through the two faces across and the face diagonal to the corner and
 * appends what they hold there. FindCornerVEdge and FindCornerPair answer the questions of the
 * second pass for one face. The second pass relies on the first two entries of a record being the
 * contour's own, so nothing may be appended before them.
 */
#include "KelM2TuvCornerVEdges.h"

#include "GevTkCompatCtx.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMacroPoint.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelVertex.h"

KEL_IMPLEMENT_CLASS(KelM2TuvCornerVEdges, KelM2TuvObject)

KelM2TuvCornerVEdges::KelM2TuvCornerVEdges(KelM2TuvEngine* engine) : KelM2TuvObject(engine, KelM2TuvTypeCVE) {}

KelM2TuvCornerVEdges::~KelM2TuvCornerVEdges() = default;

// The two lists run in parallel: the end code at an index belongs to the v-edge at the same index,
// so they must grow together.
void KelM2TuvCornerVEdges::Append(KelM2TuvVEdge* vedge, int end) {
  _vedges.Append(vedge);
  _ends.Append(end);
}

int KelM2TuvCornerVEdges::GetCornerVEdges(KelM2TuvVEdge** vedges, int* ends) const {
  if (!vedges || !ends) return 0;
  // The lists count from 1 and the caller's arrays from 0.
  for (int i = 1; i <= _vedges.Size(); ++i) {
    vedges[i - 1] = static_cast<KelM2TuvVEdge*>(_vedges[i]);
    ends[i - 1] = _ends[i];
  }
  return _vedges.Size();
}

namespace {

// The pointer and the flag are asked separately: a couple flagged as having a neighbour counts as
// having one even when its pointer is null.
bool HasNoW1(const KelM2TuvCouple* c) { return !c->GetW1() && !c->IsW1(); }
bool HasNoW2(const KelM2TuvCouple* c) { return !c->GetW2() && !c->IsW2(); }

// The vertex that a neighbour already has at the point goes to the v-edge's end there too,
// with the v-edge's point added to its macro point.
bool JoinVertex(KelM2TuvVEdge* vedge, const KelMathPoint& p, KelVertex* vertex, const KelMathPoint& at) {
  if (!vertex) return false;
  // The macro point is optional, and so is a point of the v-edge near p; the vertex is set on the
  // v-edge even without them.
  if (KelMacroPoint* macro = vertex->GetMacroPoint())
    if (KelPointOnEdgeCurve* poec = vedge->GetPoecNearestTo(p)) macro->AddPoint(poec);
  short count = 0;
  vedge->SetKelVertexNearestTo(vertex, at, count);
  return true;
}

// At a point where the contour touches one patch side twice, each end without vertex takes
// the one already there, from the other v-edge or from a neighbour in the face across.
bool JoinDoubleContact(KelM2TuvVFace* vface, int side, KelM2TuvVEdge* v1, KelM2TuvVEdge* v2) {
  KelMathPoint* nearest = v1->GetEndPointNearestTo(v2);
  KelM2TuvVFace* across = vface ? vface->GetAdjVFace(side) : nullptr;
  if (!nearest || !across) return false;
  // Copied, so that both rounds of the loop compare against the same point.
  const KelMathPoint p = *nearest;
  bool joined = false;
  KelM2TuvVEdge* pair[2] = {v1, v2};
  for (int k = 0; k < 2; ++k) {
    KelM2TuvVEdge* vedge = pair[k];
    if (vedge->GetKelVertexNearestTo(p)) continue;
    // The order of the rounds matters: a vertex that v1 gets from across in the first round is
    // found here by v2 in the second.
    if (KelVertex* there = pair[1 - k]->GetKelVertexNearestTo(p)) {
      joined = JoinVertex(vedge, p, there, p) || joined;
      continue;
    }
    KelM2TuvVContour* contour = across->FindContourOfVEdge(vedge);
    auto* border = contour ? static_cast<KelM2TuvBorder*>(contour->GetBorderObject()) : nullptr;
    if (!border) continue;
    int count = 0;
    KelM2TuvCouple** couples = border->GetCouples(count);
    KelM2TuvCouple* own = nullptr;
    for (int i = 0; i < count && !own; ++i)
      if (couples[i] && couples[i]->GetEdge() == vedge) own = couples[i];
    // Both neighbours are needed, since the choice below compares their two contact points.
    if (!own || !own->GetW1() || !own->GetW2()) continue;
    KelMathPoint* q1 = vedge->GetEndPointNearestTo(own->GetW1());
    KelMathPoint* q2 = vedge->GetEndPointNearestTo(own->GetW2());
    if (!q1 || !q2) continue;
    // The neighbour whose contact point lies closer to p gives the vertex; on a tie it is the
    // first. Squared distances of 0 and 4 choose W1.
    const bool first = q1->SquareDistanceTo(p) <= q2->SquareDistanceTo(p);
    KelM2TuvVEdge* neighbour = first ? own->GetW1() : own->GetW2();
    const KelMathPoint q = first ? *q1 : *q2;
    joined = JoinVertex(vedge, p, neighbour->GetKelVertexNearestTo(q), q) || joined;
  }
  return joined;
}

void AppendRecord(KelM2TuvVContour* contour, KelM2TuvBorder* border, KelM2TuvVEdge* a, KelM2TuvVEdge* b,
                  KelListPtrKelM2TuvObject& records) {
  // A record is opened only with both v-edges present.
  if (!a || !b) return;
  auto* record = new KelM2TuvCornerVEdges(border->GetEngine());
  // The corner lies where a ends and b starts along the contour. A v-edge running with the contour
  // therefore gets 1 as a and 0 as b, one running against it the reverse, and any other
  // orientation gives 10. Without an owning contour the record stays empty, which the second pass
  // reports as a corrupted corner.
  if (KelM2TuvVContour* owner = border->GetVContour()) {
    const int oa = owner->GetVEdgeOrientation(a);
    const int ob = owner->GetVEdgeOrientation(b);
    record->Append(a, oa == 1 ? 1 : oa == -1 ? 0 : 10);
    record->Append(b, ob == 1 ? 0 : ob == -1 ? 1 : 10);
  }
  (void)contour;
  records.Append(record);
}

// The list holds plain pointers, so the records are deleted one by one before it is emptied.
void DeleteRecords(KelListPtrKelM2TuvObject& records) {
  for (int i = 1; i <= records.Size(); ++i) delete records[i];
  records.RemoveAll();
}

[[noreturn]] void Inconsistent(KelM2TuvVContour* contour, KelM2TuvBorder* border, const char* trace, const char* text) {
  KelM2TuvObject::ErrStr(trace);
  KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR(contour, border, text);
}

}  // namespace

int KelM2TuvCornerVEdges::MakeCornerVEdgesInVC(KelM2TuvVContour* contour, KelListPtrKelM2TuvObject& records) {
  records.RemoveAll();
  KelM2TuvVFace* vface = contour ? contour->GetVFace() : nullptr;
  auto* border = contour ? static_cast<KelM2TuvBorder*>(contour->GetBorderObject()) : nullptr;
  if (!vface || !border) return 0;
  int count = 0;
  KelM2TuvCouple** couples = border->GetCouples(count);
  // A corner needs two consecutive couples.
  if (!couples || count < 2) return 0;
  for (int i = 0; i < count; ++i) {
    KelM2TuvCouple* c = couples[i];
    // The couples form a ring: with four of them, i = 3 takes couple 0 as next and couple 1 as the
    // one after.
    KelM2TuvCouple* n = couples[(i + 1) % count];
    KelM2TuvCouple* n2 = couples[(i + 2) % count];
    if (!c || c->IsDegenerate() || !n) continue;
    // No neighbour v-edge on either side of the junction means that the contour itself turns here,
    // from one couple to the next.
    if (HasNoW2(c) && HasNoW1(n)) {
      KelM2TuvVEdge* v1 = c->GetEdge();
      KelM2TuvVEdge* v2 = n->GetEdge();
      if (KelM2TuvVars::KelM2TuvNONMANLoopSplit > 0 && v1 && v2 &&
          border->GetSideOfEdge(v1) == border->GetSideOfEdge(v2)) {
        // On a double contact with one side, joining the vertices replaces the record; it is
        // written only if nothing could be joined.
        if (JoinDoubleContact(vface, border->GetSideOfEdge(v1), v1, v2)) continue;
        AppendRecord(contour, border, v1, v2, records);
      } else {
        AppendRecord(contour, border, v1, v2, records);
      }
    } else if (n->IsDegenerate() && n->GetSide() != 4 && n2 && !c->GetW2() && !n2->GetW1()) {
      AppendRecord(contour, border, c->GetEdge(), n2->GetEdge(), records);
    }
  }

  // Errors are held back until the records have been deleted, then thrown on, so the caller never
  // receives a half-filled list.
  KelError* error = GevTkCompatCtx([&] {
    for (int r = 1; r <= records.Size(); ++r) {
      auto* record = static_cast<KelM2TuvCornerVEdges*>(records[r]);
      KelM2TuvVEdge* a = record->GetCount() > 0 ? static_cast<KelM2TuvVEdge*>(record->_vedges[1]) : nullptr;
      KelM2TuvVEdge* b = record->GetCount() > 1 ? static_cast<KelM2TuvVEdge*>(record->_vedges[2]) : nullptr;
      if (!a || !b) {
        KelUnicodeString text(" : KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : corrupted_corner_found : error");
        text.AppendPrintf(" : i %d", r);
        text.Append(" : VE1 : ");
        if (a) a->TraceThisNoData(text, nullptr, nullptr);
        text.Append(" : VE2 : ");
        if (b) b->TraceThisNoData(text, nullptr, "\n");
        KelM2TuvObject::ErrStr(text);
        KelM2TuvThrowError_InputErrorInvalidDomain_VCO_BOR(contour, border,
                                                           "KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : corrupted_corner_found");
      }
      const int s1 = border->GetSideOfEdge(a);
      const int s2 = border->GetSideOfEdge(b);
      KelM2TuvVFace* f1 = vface->GetAdjVFace(s1);
      KelM2TuvVFace* f2 = vface->GetAdjVFace(s2);
      if (!f1 || !f2) {
        KelM2TuvObject::ErrStr(" : KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : !VFace1 || !VFace2 -> pb config\n");
        // The record stays in the list with the contour's own two v-edges.
        continue;
      }
      // Each face sees the corner between other sides. With s1 = 0 and s2 = 1, the face across
      // side 0 has it between its sides 2 and 1, the face across side 1 between 3 and 0, and the
      // diagonal face between 2 and 3.
      const int o1 = OppositePatchSide(s1);
      const int o2 = OppositePatchSide(s2);
      KelM2TuvVFace* diagonal = f1->GetAdjVFace(s2);
      if (!diagonal) {
        KelM2TuvVEdge* x = nullptr;
        KelM2TuvVEdge* y = nullptr;
        const bool fx = FindCornerVEdge(f1, o1, s2, x);
        const bool fy = FindCornerVEdge(f2, o2, s1, y);
        // Without a diagonal face, both faces must reach the corner and the v-edges they lead to
        // must be chain neighbours. A face can reach the corner and still give a null v-edge,
        // hence the separate tests before appending.
        if (fx && fy) {
          if (x && !x->IsChainNeighbour(y))
            Inconsistent(contour, border, " KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : pb_corner_1\n",
                         "KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : pb_corner_1");
          if (x) record->Append(x, 10);
          if (y) record->Append(y, 10);
        } else if (!(KelM2TuvVars::KelM2TuvNONMANLoopSplit > 0 && s1 == s2)) {
          Inconsistent(contour, border, " KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : pb_corner_2\n",
                       "KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : pb_corner_2");
        }
        continue;
      }
      if (diagonal != vface) {
        KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
        // The diagonal face turns at the same corner, so its own two v-edges complete the record.
        // The test before it keeps out a diagonal that leads back to the contour's own face.
        if (FindCornerPair(diagonal, o1, o2, pair)) {
          record->Append(pair[0], 10);
          record->Append(pair[1], 10);
          continue;
        }
      }
      KelM2TuvVEdge* w = nullptr;
      KelM2TuvVEdge* x = nullptr;
      KelM2TuvVEdge* y = nullptr;
      KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
      if (FindCornerPair(f1, o1, s2, pair)) {
        // The first of the pair lies on the side facing the contour, so only the second is new for
        // the record.
        w = pair[1];
        if (!FindCornerVEdge(diagonal, o2, o1, x) || !FindCornerVEdge(f2, o2, s1, y))
          Inconsistent(contour, border,
                       " : KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : relevant_corner_not_found_1\n",
                       "KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : relevant_corner_not_found_1");
      }
      pair[0] = pair[1] = nullptr;
      if (FindCornerPair(f2, o2, s1, pair)) {
        KelM2TuvVEdge* x2 = nullptr;
        KelM2TuvVEdge* y2 = nullptr;
        w = pair[1] ? pair[1] : w;
        if (!FindCornerVEdge(diagonal, o1, o2, x2) || !FindCornerVEdge(f1, o1, s2, y2))
          Inconsistent(contour, border,
                       " : KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : relevant_corner_not_found_2\n",
                       "KelM2TuvCornerVEdges::MakeCornerVEdgesInVC : relevant_corner_not_found_2");
        // What the second face finds replaces what the first found, but a null does not wipe out
        // an earlier result.
        if (x2) x = x2;
        if (y2) y = y2;
      }
      if (w) record->Append(w, 10);
      if (x) record->Append(x, 10);
      if (y) record->Append(y, 10);
    }
  });
  if (error) {
    DeleteRecords(records);
    KEL_THROW(error);
  }
  return records.Size();
}

bool KelM2TuvCornerVEdges::FindCornerVEdge(KelM2TuvVFace* face, int side1, int side2, KelM2TuvVEdge*& vedge) {
  vedge = nullptr;
  if (!face) return false;
  KelM2TuvObjects borders;
  face->GetBordersOnSide(side1, borders);
  // If side2 follows side1, the corner is at the end of side1, so the last couple on that side and
  // its W2 count; otherwise the first couple and its W1. Sides 2 and 3 take the last couple, sides
  // 0 and 3 the first.
  const bool after = side2 == (side1 + 1) % 4;
  bool found = false;
  for (int i = 1; i <= borders.Size(); ++i) {
    auto* border = static_cast<KelM2TuvBorder*>(borders[i]);
    int slot = border->FindNextCoupleOnSide(side1, 0);
    if (after)
      for (int next = slot; next > 0; next = border->FindNextCoupleOnSide(side1, next)) slot = next;
    // Slots count from 1, with 0 for no couple on the side.
    KelM2TuvCouple* couple = slot > 0 ? border->GetCouple(slot - 1) : nullptr;
    if (!couple) continue;
    const KelM2TuvPatchPosition p0 = couple->GetPP0().GetPosition();
    const KelM2TuvPatchPosition p1 = couple->GetPP1().GetPosition();
    if ((p0.IsOnSide(side1) && p0.IsOnSide(side2)) || (p1.IsOnSide(side1) && p1.IsOnSide(side2))) {
      vedge = after ? couple->GetW2() : couple->GetW1();
      // Found says only that a couple reaches the corner; the v-edge may still be null. With
      // several borders, the last one that reaches it decides.
      found = true;
    }
  }
  return found;
}

int KelM2TuvCornerVEdges::FindCornerPair(KelM2TuvVFace* face, int side1, int side2, KelM2TuvVEdge* pair[2]) {
  KelM2TuvObjects* contours = face ? face->GetContours() : nullptr;
  for (int c = 1; contours && c <= contours->Size(); ++c) {
    auto* contour = static_cast<KelM2TuvVContour*>((*contours)[c]);
    auto* border = static_cast<KelM2TuvBorder*>(contour->GetBorderObject());
    if (!border) continue;
    int count = 0;
    KelM2TuvCouple** couples = border->GetCouples(count);
    for (int i = 0; i < count; ++i) {
      KelM2TuvCouple* couple = couples[i];
      KelM2TuvCouple* next = couples[(i + 1) % count];
      KEL_NULLTRAP(couple);
      KEL_NULLTRAP(next);
      // A neighbour v-edge at the junction means that the chain goes on into another face, so the
      // contour does not turn here.
      if (couple->GetW2() || next->GetW1()) continue;
      if (couple->GetSide() == side1 && next->GetSide() == side2) {
        pair[0] = couple->GetEdge();
        pair[1] = next->GetEdge();
        return i + 1;
      }
      // The contour may pass the corner in either direction; the results are swapped so that
      // pair[0] stays the one on side1.
      if (couple->GetSide() == side2 && next->GetSide() == side1) {
        pair[0] = next->GetEdge();
        pair[1] = couple->GetEdge();
        return i + 1;
      }
    }
  }
  return 0;
}

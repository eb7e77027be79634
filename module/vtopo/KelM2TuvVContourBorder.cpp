// A contour's border: its making, its search by v-edges, and the merging of another contour
// into this one.
#include "KelM2TuvBorder.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"

namespace {

// Extremity 1 is the last v-edge with its end, extremity 2 the first with its start.
void ReadExtremities(const KelM2TuvExtremityPair* pair, KelM2TuvVEdge*& last, KelM2TuvPatchParam& end,
                     KelM2TuvVEdge*& first, KelM2TuvPatchParam& start) {
  last = first = nullptr;
  if (!pair) return;
  pair->GetVEdges(last, first);
  pair->GetPatchParams(end, start);
}

}  // namespace

KelM2TuvCouple* KelM2TuvVContour::FindCoupleOnSideByVEdges(KelM2TuvVEdge* a, KelM2TuvVEdge* b, int side,
                                                           bool& oneSided, unsigned char loose) {
  auto* border = static_cast<KelM2TuvBorder*>(_border);
  return border ? border->FindCoupleOnSideByVEdges(a, b, side, oneSided, loose) : nullptr;
}

KelM2TuvBorder* KelM2TuvVContour::MakeBorder() {
  KEL_NULLTRAP(_vedges);
  const bool empty = _vedges->Size() == 0;
  if (!empty && IsClosed()) return nullptr;
  KEL_NULLTRAP(_vface);
  // The extremities first: a contour whose ends cannot be placed on the patch border keeps
  // the border it had.
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  if (!empty) {
    MakeExtremities();
    ReadExtremities(_extremities, last, end, first, start);
  }
  auto* border = new KelM2TuvBorder(GetEngine(), this);
  delete _border;
  _border = border;
  if (empty)
    border->BuildCouplesOnPatch(_vface->GetPatch());
  else
    border->BuildCouples(_vface->GetPatch(), last, end, first, start);
  return border;
}

void KelM2TuvVContour::AppendContour(KelM2TuvVContour* other) {
  KEL_NULLTRAP(other);
  other->MakeExtremities();
  if (auto* border = static_cast<KelM2TuvBorder*>(_border)) {
    KelM2TuvVEdge* last = nullptr;
    KelM2TuvVEdge* first = nullptr;
    KelM2TuvPatchParam end, start;
    ReadExtremities(other->GetExtremityPair(), last, end, first, start);
    border->SplitCouplesBetween(last, end, first, start);
    const KelM2TuvObjects* vedges = other->GetVEdges();
    for (int i = 1; vedges && i <= vedges->Size(); ++i) InsertVEdge(static_cast<KelM2TuvVEdge*>((*vedges)[i]), 0);
    if (IsClosed()) {
      delete _border;
      _border = nullptr;
    }
  }
  delete _extremities;
  _extremities = nullptr;
}

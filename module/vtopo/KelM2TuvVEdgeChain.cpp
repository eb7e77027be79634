// The chains of v-edges along the M faces: the link records and their slots.
#include "GevTkCompatCtx.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvCellMerger.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelNullTrap.h"
#include "KelXlatorTrace.h"
#include "XlatorCreateBody.h"

namespace {

// Traces print 0 for an empty slot, so a neighbour shown as 0 means there is none.
int IdOf(const KelM2TuvObject* object) { return object ? object->GetM2TuvObjectId() : 0; }

// Read once per process, in the host's debug mode only.
bool IsChainAllocationTraced() {
  static const bool traced = KelMathDebug::IsActive() && GetTraceLevel() > 150;
  return traced;
}

}  // namespace

// Searches in allocation order and stops at the first match, so a second link for the same face is
// not reached from here. The pointer refers to a record inside _links and should not be kept
// across AllocateAChain, which appends to that container.
const KelM2TuvVEdgeFaceLink* KelM2TuvVEdge::LinkOf(const KelM2TuvFace* face) const {
  for (const KelM2TuvVEdgeFaceLink& link : _links)
    if (link.face == face) return &link;
  return nullptr;
}

KelM2TuvVEdgeFaceLink* KelM2TuvVEdge::LinkOf(const KelM2TuvFace* face) {
  return const_cast<KelM2TuvVEdgeFaceLink*>(static_cast<const KelM2TuvVEdge*>(this)->LinkOf(face));
}

// Appends a link without looking for one the face already has. It must run before SetChainPrev or
// SetChainNext for that face, since those do nothing when no link is found. The order of these
// calls also fixes which face counts as the next one in GetChainNeighbourInNextFace.
void KelM2TuvVEdge::AllocateAChain(KelM2TuvFace* face) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  const bool traced = IsChainAllocationTraced();
  if (traced) {
    KelUnicodeString line;
    if (face) faces.AsObject(face)->TraceThisNoData(line, " ", nullptr);
    OutObjectLevel("::AllocateAChain%s : _nbFaces %d\n", line.ConvertToChar(), GetNbFaces());
  }
  KelM2TuvVEdgeFaceLink link;
  link.face = face;
  _links.push_back(link);
  if (!traced) return;
  KelUnicodeString line;
  if (face) faces.AsObject(face)->TraceThisNoData(line, " ", nullptr);
  OutObjectLevel("::AllocateAChain%s : _nbFaces %d\n", line.ConvertToChar(), GetNbFaces());
  for (int i = 0; i < GetNbFaces(); ++i) {
    KelUnicodeString record;
    if (KelM2TuvFace* linked = _links[static_cast<size_t>(i)].face)
      faces.AsObject(linked)->TraceThisNoData(record, " ", nullptr);
    OutObjectLevel(" : [%d]%s\n", i, record.ConvertToChar());
  }
}

// The index is the 0-based position of the link in _links. Without an M edge the answer is null
// whatever the index, because that test comes before the range check.
KelM2TuvVEdge* KelM2TuvVEdge::GetChainPrevAt(int i) const {
  if (!_medge) return nullptr;
  if (i < 0 || i >= GetNbFaces()) KelGevnull(__FILE__, __LINE__);
  return _links[static_cast<size_t>(i)].chain[0];
}

KelM2TuvVEdge* KelM2TuvVEdge::GetChainNextAt(int i) const {
  if (!_medge) return nullptr;
  if (i < 0 || i >= GetNbFaces()) KelGevnull(__FILE__, __LINE__);
  return _links[static_cast<size_t>(i)].chain[1];
}

// Null can mean no M edge, no link for the face or an empty slot; a caller that must tell these
// apart has to look at the link itself.
KelM2TuvVEdge* KelM2TuvVEdge::GetChainPrev(KelM2TuvFace* face) const {
  const KelM2TuvVEdgeFaceLink* link = _medge ? LinkOf(face) : nullptr;
  return link ? link->chain[0] : nullptr;
}

KelM2TuvVEdge* KelM2TuvVEdge::GetChainNext(KelM2TuvFace* face) const {
  const KelM2TuvVEdgeFaceLink* link = _medge ? LinkOf(face) : nullptr;
  return link ? link->chain[1] : nullptr;
}

// Only a face that runs the M edge forwards reads slot 1 as the next one; a face whose side
// of the edge is not known yet reads it backwards, as the loop links it.
KelM2TuvVEdge* KelM2TuvVEdge::GetPrevInMFace(KelM2TuvFace* face) const {
  // Slots follow the direction of the M edge, not that of the face. With slots {A, B}, orientation
  // 1 gives A as previous and B as next; any other orientation gives B as previous and A as next.
  KEL_NULLTRAP(face);
  return KelM2TuvFaceServices::Get().GetMEDOrientation(face, _medge) == 1 ? GetChainPrev(face) : GetChainNext(face);
}

KelM2TuvVEdge* KelM2TuvVEdge::GetNextInMFace(KelM2TuvFace* face) const {
  KEL_NULLTRAP(face);
  return KelM2TuvFaceServices::Get().GetMEDOrientation(face, _medge) == 1 ? GetChainNext(face) : GetChainPrev(face);
}

// The getter serves as a name for the slot: SetChain passes it to SlotOf to obtain the index and
// does not use it otherwise.
void KelM2TuvVEdge::SetChainPrev(KelM2TuvVEdge* vedge, KelM2TuvFace* face) {
  SetChain(vedge, face, &KelM2TuvVEdge::GetChainPrevAt);
}

void KelM2TuvVEdge::SetChainNext(KelM2TuvVEdge* vedge, KelM2TuvFace* face) {
  SetChain(vedge, face, &KelM2TuvVEdge::GetChainNextAt);
}

// Fills one slot on this v-edge; the neighbour's slot pointing back has to be set by its own call.
// An occupied slot accepts the v-edge it already holds, but another one, or null, is a chain
// conflict, so ResetChain must come first when a link is to change.
void KelM2TuvVEdge::SetChain(KelM2TuvVEdge* vedge, KelM2TuvFace* face, SlotGetter getter) {
  KelM2TuvVEdgeFaceLink* link = _medge ? LinkOf(face) : nullptr;
  if (!link) return;
  KelM2TuvVEdge*& slot = link->chain[SlotOf(getter)];
  if (slot == vedge) return;
  if (slot) ThrowChainConflict(vedge);
  slot = vedge;
}

// The diagnosis shows both v-edges' curves, so that whoever reads the failed face sees where
// the two chains cross.
void KelM2TuvVEdge::ThrowChainConflict(KelM2TuvVEdge* other) {
  if (IsErrTraceActive()) ErrStr("KelM2TuvVEdge::SetChain : pb_chainage\n");
  KelListPtrKelGeometry curves;
  // The other v-edge may be null, when SetChain was asked to store null over an occupied slot; the
  // diagnosis then shows this v-edge's curves alone.
  for (const KelM2TuvVEdge* vedge : {static_cast<const KelM2TuvVEdge*>(this), static_cast<const KelM2TuvVEdge*>(other)}) {
    const KelEdgeCurve* edgeCurve = vedge ? vedge->GetEdgeCurve() : nullptr;
    for (int i = 1; edgeCurve && i <= edgeCurve->GetNumberOfCurves(); ++i) curves.Append(edgeCurve->GetCurve(i));
  }
  KelXlatorTrace* trace = GetActiveXlatorTrace();
  KelListPtrKelBody bodies;
  bodies.Append(XlatorCreateBody(GetFactory(), GetTopData(), curves, trace ? trace->GetSysTrace() : nullptr));
  auto* diagnosis = new KelGevDiagnosis(KelM2TuvKeyInvalidDomain410, KelM2TuvCatalogError);
  diagnosis->SetLocation(&bodies, nullptr, 0);
  KelM2TuvThrowError_InputErrorInvalidDomain_VED_Diag(this, diagnosis, "KelM2TuvVEdge::SetChain : pb_chainage");
}

void KelM2TuvVEdge::ResetChainPrev(KelM2TuvFace* face) { ResetChain(face, &KelM2TuvVEdge::GetChainPrevAt); }

void KelM2TuvVEdge::ResetChainNext(KelM2TuvFace* face) { ResetChain(face, &KelM2TuvVEdge::GetChainNextAt); }

// The counterpart of SetChain, equally one-sided. Emptying a slot that is already empty is an
// internal error, so a caller must know the slot is filled; Unlink_MFA clears both slots without
// that condition.
void KelM2TuvVEdge::ResetChain(KelM2TuvFace* face, SlotGetter getter) {
  KelM2TuvVEdgeFaceLink* link = _medge ? LinkOf(face) : nullptr;
  if (!link) return;
  KelM2TuvVEdge*& slot = link->chain[SlotOf(getter)];
  if (!slot) {
    if (IsErrTraceActive()) ErrStr("KelM2TuvVEdge::ResetChain : pb_chainage\n");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVEdge::ResetChain : pb_chainage");
  }
  slot = nullptr;
}

// Rewires without the conflict check of SetChain, so an occupied slot is simply overwritten.
// Passing null as the old v-edge matches empty slots and fills them.
void KelM2TuvVEdge::ReplaceLink(KelM2TuvVEdge* oldVEdge, KelM2TuvVEdge* newVEdge, KelM2TuvFace* face) {
  if (!_medge) return;
  const bool traced = GetTraceLevel() >= 100;
  for (KelM2TuvVEdgeFaceLink& link : _links) {
    if (link.face != face) continue;
    if (traced) {
      KelUnicodeString line;
      AddStrChainInMFace(line, face, "::ReplaceLink : ", nullptr);
      line.AppendPrintf(" : remplacer %d par %d\n", IdOf(oldVEdge), IdOf(newVEdge));
      OutObjectLevelNoData(line);
    }
    if (link.chain[0] == oldVEdge) {
      link.chain[0] = newVEdge;
      if (traced) OutObjectLevel("::ReplaceLink : [newprev %d <- this %d]\n", IdOf(newVEdge), GetM2TuvObjectId());
    }
    // Tested independently of slot 0, because in a loop of two v-edges both slots hold the same
    // neighbour: {A, A} with A replaced by B must become {B, B}.
    if (link.chain[1] == oldVEdge) link.chain[1] = newVEdge;
  }
}

// Asking about null tells whether some slot is empty, that is, whether a chain is open here. With
// an M edge but no links the answer is false even for null.
bool KelM2TuvVEdge::IsChainNeighbour(const KelM2TuvVEdge* vedge) const {
  if (!_medge) return vedge == nullptr;
  for (const KelM2TuvVEdgeFaceLink& link : _links)
    if (link.chain[0] == vedge || link.chain[1] == vedge) return true;
  return false;
}

KelM2TuvVEdge* KelM2TuvVEdge::GetChainNeighbourInNextFace(const KelM2TuvVEdge* neighbour, int& slot,
                                                          const KelM2TuvFace* face, int end) const {
  // 10 stands for no slot and remains the answer on each path that returns null. SetKelVertexAt
  // likewise treats end 10 as nothing to do.
  slot = 10;
  const int n = GetNbFaces();
  if (n < 2) return nullptr;
  KelM2TuvVEdge* result = nullptr;
  KelM2TuvFace* resultFace = nullptr;
  int found = 10;
  // Moves from link i to the one after it, wrapping from the last to the first, and reads the same
  // slot there. Slots follow the M edge, so the same slot means the same end of this v-edge seen
  // from another face. Finding the neighbour itself again counts as no result.
  const auto take = [&](int i, int at) {
    found = at;
    const KelM2TuvVEdgeFaceLink& next = _links[static_cast<size_t>((i + 1) % n)];
    result = next.chain[found];
    resultFace = next.face;
    if (result == neighbour) result = nullptr;
  };
  // The face and end given by the caller settle the case where the neighbour sits in both slots of
  // a link, which the general search below cannot decide.
  int matched = -1;
  if (face && (end == 0 || end == 1))
    for (int i = 0; i < n && matched < 0; ++i)
      if (_links[static_cast<size_t>(i)].face == face && _links[static_cast<size_t>(i)].chain[end] == neighbour) matched = i;
  if (matched >= 0) {
    take(matched, end);
  } else {
    for (int i = 0; i < n; ++i) {
      const KelM2TuvVEdgeFaceLink& link = _links[static_cast<size_t>(i)];
      const bool in0 = link.chain[0] == neighbour;
      const bool in1 = link.chain[1] == neighbour;
      // Equal flags mean the neighbour is in neither slot, or in both, where the end it was
      // reached from is ambiguous.
      if (in0 == in1) continue;
      take(i, in1 ? 1 : 0);
      break;
    }
  }
  if (!result) return nullptr;
  KEL_NULLTRAP(resultFace);
  // Gives the slot on the result's side that faces this v-edge. With links {A, B} and {C, D} and
  // neighbour B, found is 1 and the result is D. If both v-edges run the same way in that face, D
  // meets this one at its slot 0; if they run opposite ways, at its slot 1.
  slot = GetOrientationInMFace(resultFace) == result->GetOrientationInMFace(resultFace) ? 1 - found : found;
  return result;
}

// Clears this v-edge's own slots only: the neighbours still point here, and the link with its face
// stays, so GetNbFaces is unchanged.
void KelM2TuvVEdge::Unlink_MFA(KelM2TuvFace* face) {
  KelM2TuvVEdgeFaceLink* link = _medge ? LinkOf(face) : nullptr;
  if (!link) return;
  link->chain[0] = link->chain[1] = nullptr;
}

void KelM2TuvVEdge::VEDSuppress() {
  const bool traced = GetTraceLevel() >= 2;
  if (traced) {
    KelUnicodeString line;
    AddStrTopoCheck(line, nullptr, nullptr);
    OutObjectLevel("::VEDSuppress %s\n", line.ConvertToChar());
  }
  // Done before the chains are rewired, since MergeEndVertices spreads the kept vertex to the
  // neighbours through the chain slots. It can itself reach VEDSuppress through
  // ReplaceKelVertexAtEnds, so this function may be re-entered before the loop below starts.
  if (KelM2TuvVars::KelM2TuvVEMAJVertex && AreEndVerticesToMerge()) MergeEndVertices();
  const bool updateSeam = KelM2TuvVars::KelM2TuvUpdateUVSeamStatus != 0;
  for (int i = 0; i < GetNbFaces(); ++i) {
    // Read before the neighbours are rewired: a chain closed on this v-edge alone makes it its
    // own neighbour.
    KelM2TuvFace* face = _links[static_cast<size_t>(i)].face;
    KelM2TuvVEdge* previous = _medge ? _links[static_cast<size_t>(i)].chain[0] : nullptr;
    KelM2TuvVEdge* next = _medge ? _links[static_cast<size_t>(i)].chain[1] : nullptr;
    // Closes the gap: in a chain A, this, B, B takes A where it held this v-edge, and A takes B.
    // ReplaceLink matches by value, so it works whichever slot the neighbour uses. At an open end
    // the surviving neighbour receives null.
    if (next) next->ReplaceLink(this, previous, face);
    if (previous) previous->ReplaceLink(this, next, face);
    KEL_NULLTRAP(face);
    // Called once the neighbours are joined to each other, so the face sees a chain that already
    // bypasses this v-edge.
    KelM2TuvFaceServices::Get().MFSuppressVE(face, this, previous, next);
    for (KelM2TuvPatchSideRecord& record : _links[static_cast<size_t>(i)].records) record.SetDES(true);
    if (updateSeam) UpdateUVSeamStatus(i);
  }
  if (traced) {
    KelUnicodeString line;
    AddStrTopoCheck(line, nullptr, nullptr);
    OutObjectLevel("::VEDSuppress %s\n", line.ConvertToChar());
  }
}

// Two live, distinct host vertices at the ends of the host edge, with a cell merger to merge
// them; the merger is not made here.
bool KelM2TuvVEdge::AreEndVerticesToMerge() const {
  const KelVertex* ev0 = _edge ? _edge->GetVertex(KelEdge::StartSide) : nullptr;
  const KelVertex* ev1 = _edge ? _edge->GetVertex(KelEdge::EndSide) : nullptr;
  // Reads the vertices of the host edge rather than _v0 and _v1, as MergeEndVertices does. That
  // function uses _edge and the merger without testing them and relies on this check having
  // passed.
  if (!ev0 || !ev1 || ev0 == ev1) return false;
  const KelM2TuvCellMerger* merger = GetEngine() ? GetCellMerger() : nullptr;
  return merger && !merger->IsDeletedOrMergeDeletedVertex(ev0) && !merger->IsDeletedOrMergeDeletedVertex(ev1);
}

// The first record of the first link answers for the whole v-edge, as VEDSuppress marks the
// records of each link. A v-edge with no links is reported as not destroyed.
bool KelM2TuvVEdge::IsUVDestroyed() const { return !_links.empty() && _links.front().records[0].IsDES(); }

// Returns the number of characters added, prefix and suffix included. With a null face just those
// two are written.
int KelM2TuvVEdge::AddStrChainInMFace(KelUnicodeString& text, KelM2TuvFace* face, const char* prefix,
                                      const char* suffix) {
  const int start = text.GetLengthInChar();
  text.Append(prefix);
  if (face) {
    const KelM2TuvObjects* vedges = _medge ? _medge->GetLVE() : nullptr;
    const int position = vedges ? vedges->Locate(this) : 0;
    if (position) text.AppendPrintf("/%d/ ", position);
    KelM2TuvFaceServices::Get().AsObject(face)->TraceThisNoData(text, nullptr, " ");
    // Neighbours are printed in the face's running order, so they can appear swapped compared with
    // the raw slots.
    text.AppendPrintf("[p-t-n] = [%d-%d-%d] ", IdOf(GetPrevInMFace(face)), GetM2TuvObjectId(),
                      IdOf(GetNextInMFace(face)));
  }
  text.Append(suffix);
  return text.GetLengthInChar() - start;
}

void KelM2TuvVEdge::OutVEdgeChains(KelM2TuvFace* face, const KelM2TuvObjects& vedges, const char* first,
                                   const char* last) {
  if (!KelMathDebug::IsActive() || !GetActiveXlatorTrace()) return;
  KelUnicodeString text(first);
  // The list is 1-based and must hold v-edges, as the cast is unchecked. A null entry still gets
  // its number, so the printed numbers match the list positions.
  for (int i = 1; i <= vedges.Size(); ++i) {
    auto* vedge = static_cast<KelM2TuvVEdge*>(vedges[i]);
    text.AppendPrintf("ve%d", i);
    if (vedge) vedge->AddStrChain(text, face, " ", nullptr);
    text.Append("\n");
  }
  text.Append(last);
  OutStr(text);
}

/*
 * Holds one loop of a face as two parallel 1-based lists, the MEDs in loop order and the side of
 * each, where -1 means the MED runs against the loop. An optional third list names couples of
 * duplicated MEDs by their position in the first, so a change of order or length there can leave
 * it pointing at other MEDs. AddEdge fills the lists and registers the loop with each MED, while
 * Suppress_MED undoes both. MakeLVE, AddAllVEonPatchToLVE and GetAvailableLPC_LOO then walk the
 * MEDs to gather their v-edges or p-curves. The face is reached through KelM2TuvFaceServices and
 * may be null.
 */
#include "KelM2TuvLoop.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvNonManifoldArrays.h"

#include <cstdio>
#include <vector>

#include "KelGetEnv.h"
#include "KelM2TuvCurrentLoopScope.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelEdgeCurve.h"
#include "KelMathDebug.h"
#include "KelXlatorTextBuilders.h"
#include "KelMMMLoop.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelM2TuvLoop, KelM2TuvMigrObject)

namespace {

// Non-manifold status changes are traced from this level on.
bool IsDetailedTrace() {
  // Read once, at the first call: a trace level changed later is not seen here.
  static const bool detailed = GetTraceLevel() >= 20;
  return detailed;
}

// Positions of duplicated MEDs counted as before the fix of their numbering.
bool IsDupPositionFromStart() {
  // Only the presence of the variable counts, not its value, and the answer is kept for the rest
  // of the process.
  static const bool fromStart = KelGetEnv("KelM2Tuv_before_IR1024246") != nullptr;
  return fromStart;
}

// The 1-based position that comes j-th when a list of n starts at start.
int RotatedPosition(int start, int j, int n) { return ((start - 2 + j) % n + n) % n + 1; }

// Answers string literals, so the result never has to be freed. A value outside the four states
// gets a text of its own instead of failing.
const char* StatusText(int status) {
  switch (status) {
    case LOO_NM_STATUS_UNK:
      return "LOO_NM_STATUS_UNK";
    case LOO_NM_STATUS_NOT:
      return "LOO_NM_STATUS_NOT";
    case LOO_NM_STATUS_CAN:
      return "LOO_NM_STATUS_CAN";
    case LOO_NM_STATUS_YES:
      return "LOO_NM_STATUS_YES";
    default:
      return "LOO_NM_STATUS_???";
  }
}

}  // namespace

// The two lists belong to the loop, and the face is only pointed to. The couples list is not made
// here but by the first AddDupEdCouple, so a null one means that no couple was ever declared.
KelM2TuvLoop::KelM2TuvLoop(KelM2TuvEngine* engine, KelM2TuvFace* face, KelMMMLoop* mloop, uint64_t key)
    : KelM2TuvMigrObject(engine, mloop, KelM2TuvTypeMLO, key),
      _edges(new KelM2TuvObjects),
      _sidesEdges(new KelRawCollint),
      _fatherFace(face) {
  IsDetailedTrace();
  Set_NM_STATUS(LOO_NM_STATUS_UNK, 0);
}

// Frees the lists the loop allocated; the face is only let go. The couples list may still be null,
// which delete accepts.
KelM2TuvLoop::~KelM2TuvLoop() {
  delete _edges;
  delete _sidesEdges;
  delete _dupEdCouples;
  _fatherFace = nullptr;
  FNM_VABT_Delete(_NMData);
}

// The number and its text are set together so that they cannot disagree. A trace of 0 makes the
// change silent, as in the constructor.
void KelM2TuvLoop::Set_NM_STATUS(int status, int trace) {
  _NMStatus = status;
  _NMStatusText = KelUnicodeString(StatusText(status));
  if (trace) OutObjectLevel("::Set_NM_STATUS : %s\n", StatusText(status));
}

// A MED has two slots for the loops that use it, and the new loop takes the next one. A MED added
// twice to the same loop, as on a seam, therefore takes two slots. From the third use on the loop
// is only counted, and the face is flagged as having a non-manifold edge.
void KelM2TuvLoop::AddEdge(KelM2TuvEdge* med, short side) {
  if (med) {
    const int n = med->GetNbIncidentLoop() + 1;
    if (n <= 2) {
      med->SetIncidentLoop(n, this);
    } else {
      // Counted all the same, so that the edge answers as non-manifold.
      med->SetNbIncidentLoop(n);
      if (IsErrTraceActive()) {
        KelUnicodeString text;
        med->TraceThis(text, nullptr, nullptr);
        ErrObjectLevel("::AddEdge : %s : _non_manifold_MED_ %s : nbIncidentLoops = %d > 2\n", GetMerrorText(),
                       text.ConvertToChar(), n);
      }
      if (_fatherFace) KelM2TuvFaceServices::Get().SetHasNonManifoldEdge(_fatherFace);
    }
  }
  // A null MED is appended too, with its side, so both lists keep the same length. Code that walks
  // the list has to expect null entries.
  _edges->Append(med);
  _sidesEdges->Append(side);
}

// A couple is two consecutive entries, both 1-based positions in the MED list: entries 1 and 2 are
// the first couple, 3 and 4 the second. The face is told of duplicated MEDs only if it does not
// know yet.
void KelM2TuvLoop::AddDupEdCouple(int i, int j) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (!_dupEdCouples) _dupEdCouples = new KelRawCollint;
  if (_fatherFace && !faces.HasDupMED(_fatherFace)) faces.SetDupMEDstatus(_fatherFace, 1);
  _dupEdCouples->Append(i);
  _dupEdCouples->Append(j);
}


// Drops each reference to an object that is going away: the face, or every rank where it stands as
// a MED. The object is only compared by address, never used.
void KelM2TuvLoop::ForgetLinked(KelM2TuvMigrObject* gone) {
  KelM2TuvFaceServices& faces = KelM2TuvFaceServices::Get();
  if (_fatherFace && faces.AsObject(_fatherFace) == gone) _fatherFace = nullptr;
  if (!_edges) return;
  // removedBefore[r] counts the removed ranks up to rank r (1-based), 0 in front.
  std::vector<int> removedBefore(static_cast<size_t>(_edges->Size()) + 1, 0);
  std::vector<bool> removed(removedBefore.size(), false);
  for (int r = 1; r <= _edges->Size(); ++r) {
    removed[r] = (*_edges)[r] == gone;
    removedBefore[r] = removedBefore[r - 1] + (removed[r] ? 1 : 0);
  }
  // Nothing was removed, so the ranks in the couples still hold and the face need not be told.
  if (removedBefore.back() == 0) return;
  if (_fatherFace) faces.ForgetVFacesOnLostInput(_fatherFace);
  // From the last rank down, so that a removal does not shift the ranks still to be visited.
  for (int r = _edges->Size(); r >= 1; --r) {
    if (!removed[r]) continue;
    _edges->RemovePosition(r);
    if (r <= _sidesEdges->Size()) _sidesEdges->RemovePosition(r);
  }
  if (!_dupEdCouples) return;
  auto* couples = new KelRawCollint;
  const int last = static_cast<int>(removed.size()) - 1;
  auto kept = [&](int rank) { return rank >= 1 && rank <= last && !removed[rank]; };
  // A couple survives only if both its MEDs do, and each rank drops by the number of removed ranks
  // before it. With rank 2 of 4 removed, the couple (1,4) becomes (1,3), and the couple (2,4)
  // disappears. The list may end up empty without being null.
  for (int c = 1; c + 1 <= _dupEdCouples->Size(); c += 2) {
    const int i = (*_dupEdCouples)[c], j = (*_dupEdCouples)[c + 1];
    if (!kept(i) || !kept(j)) continue;
    couples->Append(i - removedBefore[i]);
    couples->Append(j - removedBefore[j]);
  }
  delete _dupEdCouples;
  _dupEdCouples = couples;
}

void KelM2TuvLoop::InsertEdge_ind(KelM2TuvEdge* med, short side, int pos) {
  if (!_edges) return;
  // A position outside the list is a broken invariant of the caller, never a write.
  if (pos < 1 || pos > _edges->Size() + 1)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::InsertEdge_ind : position out of the MED list");
  // Position Size() + 1 appends. Unlike AddEdge, this does not register the loop with the MED, and
  // it does not shift the positions held in the couples.
  _edges->InsertAt(pos, med);
  _sidesEdges->InsertAt(pos, side);
}

// An id of 0 marks what the migration made itself. P-curves with such an id go before the MED,
// since they are reached through its list, and the others are left alone. The caller's pointer is
// cleared because the MED no longer exists.
void KelM2TuvLoop::DeleteMEDMadeByTransfer(KelM2TuvEdge*& med) {
  KelM2TuvObjects* pcurves = med->GetLPC();
  for (int i = 1; pcurves && i <= pcurves->Size(); ++i) {
    auto* pcurve = dynamic_cast<KelM2TuvMigrObject*>((*pcurves)[i]);
    if (pcurve && pcurve->GetId() == 0) delete pcurve;
  }
  delete med;
  med = nullptr;
}

// Answers the position the MED had, or 0 when it is null or not in the loop. The MED itself may be
// deleted on the way, in which case the caller's pointer comes back null.
int KelM2TuvLoop::Suppress_MED(KelM2TuvEdge*& med) {
  if (!med || GetNbEdges() == 0) return 0;
  const int position = Contains_med(med);
  if (position == 0) return 0;
  _edges->RemovePosition(position);
  _sidesEdges->RemovePosition(position);
  // Kept for the trace below, because med may be null by then.
  const void* address = med;

  const int users = med->GetNbIncidentLoop();
  if (users > 2) {
    // A non-manifold MED: one user less, and the others still hold it.
    for (int slot = 1; slot <= 2; ++slot)
      if (med->GetIncidentLoop(slot) == this) {
        med->SetIncidentLoop(slot, nullptr);
        break;
      }
    med->SetNbIncidentLoop(users - 1);
  } else {
    // Counts the slots that are empty or were this loop's. With two users, slot 1 empty and slot 2
    // this loop, it reaches 2 and a MED with id 0 is deleted; if slot 1 holds another loop it
    // stays at 1 and the MED lives. The break gives back one slot only, since just one position
    // was removed from the list.
    int freed = 0;
    for (int slot = 1; slot <= users; ++slot) {
      if (!med->GetIncidentLoop(slot)) {
        ++freed;
        continue;
      }
      if (med->GetIncidentLoop(slot) == this) {
        med->SetIncidentLoop(slot, nullptr);
        ++freed;
        break;
      }
    }
    // Made during the migration and used by no loop any more.
    if (freed == users && med->GetId() == 0) DeleteMEDMadeByTransfer(med);
  }
  if (GetTraceLevel()) OutObjectLevel("::Suppress_MED : medge %p has been removed from mloop\n", address);

  // A loop may not fall below two edges: going from 3 to 2 passes, from 2 to 1 is an error. The
  // test comes after the removal, which is not undone.
  if (GetNbEdges() < 2) {
    if (IsErrTraceActive()) {
      KelUnicodeString text("::Suppress");
      TraceThis(text, nullptr, " : only one edge left in mloop \n");
      ErrStr(text);
    }
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::Suppress : _edges->Size() < 2");
  }
  return position;
}

// Detaches the MEDs from the face, while the loop keeps its own lists as they are.
void KelM2TuvLoop::Unlink() {
  for (int i = 1; i <= GetNbEdges(); ++i)
    if (KelM2TuvEdge* med = GetMED_ind(i)) med->Unlink(_fatherFace);
}

// Null answers a position out of range, but also a null MED stored at a valid one.
KelM2TuvEdge* KelM2TuvLoop::GetMED_ind(int i) const {
  if (i < 1 || i > GetNbEdges()) return nullptr;
  return static_cast<KelM2TuvEdge*>((*_edges)[i]);
}

// No range check here, unlike GetMED_ind: i must be between 1 and GetNbEdges().
short KelM2TuvLoop::GetMEDside_ind(int i) const { return static_cast<short>((*_sidesEdges)[i]); }

short KelM2TuvLoop::GetMEDside_med(const KelM2TuvEdge* med) const {
  KEL_NULLTRAP(_edges);
  const int position = Contains_med(med);
  // 2 is no direction, so it tells a MED that is not in the loop from one with a side.
  return position ? GetMEDside_ind(position) : 2;
}

// The position is 1-based, which leaves 0 free to mean not found.
int KelM2TuvLoop::Contains_med(const KelM2TuvEdge* med) const {
  if (!med || !_edges) return 0;
  return _edges->Locate(med);
}

int KelM2TuvLoop::GetNbLoop() const { return _fatherFace ? KelM2TuvFaceServices::Get().GetNbLoop(_fatherFace) : 0; }

int KelM2TuvLoop::GetNbEdges() const { return _edges ? _edges->Size() : 0; }

void KelM2TuvLoop::SetEdgeSide(int i, short side) { _sidesEdges->Set(i, side); }

int KelM2TuvLoop::CurrentLevel() const {
  return _fatherFace ? GetLevelOf(KelM2TuvFaceServices::Get().AsObject(_fatherFace)) : NoLevel;
}

namespace {

// The v-edges of one MED in the loop's direction: forwards unless it runs backwards.
void AppendVEdges(const KelM2TuvEdge* med, short side, KelM2TuvObjects& vedges, KelRawCollint& sides) {
  // MakeLVE thus needs a list without null MEDs, although AddEdge accepts them.
  KEL_NULLTRAP(med);
  const KelM2TuvObjects* own = med->GetLVE();
  const int n = own ? own->Size() : 0;
  const bool backwards = side == -1;
  for (int i = 1; i <= n; ++i) {
    // Against the loop both the order and the sign turn: three v-edges come out as 3, 2, 1, each
    // with side -1.
    vedges.Append((*own)[backwards ? n + 1 - i : i]);
    sides.Append(backwards ? -1 : 1);
  }
}

}  // namespace

// The two outputs are emptied first and then stay parallel: sides[k] belongs to vedges[k]. The
// answer is their common length.
int KelM2TuvLoop::MakeLVE(KelM2TuvObjects& vedges, KelRawCollint& sides) {
  vedges.RemoveAll();
  sides.RemoveAll();
  for (int i = 1; i <= GetNbEdges(); ++i) AppendVEdges(GetMED_ind(i), GetMEDside_ind(i), vedges, sides);
  return vedges.Size();
}

// Here the MEDs are walked from last to first, though each one's v-edges still follow its stored
// side. When given, positions needs room for one entry per declared MED and receives ranks in
// vedges. An entry is written only for a declared MED that has exactly one v-edge, so the caller
// should initialise the array.
int KelM2TuvLoop::MakeLVE(KelM2TuvObjects& vedges, KelRawCollint& sides, int* positions) {
  vedges.RemoveAll();
  sides.RemoveAll();
  const int n = GetNbEdges();
  const int m = hasDupMed();
  for (int k = n; k >= 1; --k) {
    const KelM2TuvEdge* med = GetMED_ind(k);
    AppendVEdges(med, GetMEDside_ind(k), vedges, sides);
    if (med->GetVEdgesSize() != 1 || m == 0 || !positions) continue;
    // The v-edge just appended is the last one, so the current size is its rank.
    const int total = vedges.Size();
    const KelRawCollint& d = *_dupEdCouples;
    if (IsDupPositionFromStart()) {
      for (int j = 1; j <= m; ++j)
        if (n - d[j] == k) positions[j - 1] = total;
    } else {
      // Every declared MED 1..n finds its v-edge, the first one included.
      for (int j = m; j >= 1; --j)
        if (d[j] == k) positions[m - j] = total;
    }
  }
  return vedges.Size();
}

void KelM2TuvLoop::AddAllVEonPatchToLVE(KelM2TuvPatch* patch, KelM2TuvObjects& out) {
  if (!_edges) return;
  const int capacity = 2 * GetNbEdges() > 10 ? 2 * GetNbEdges() : 10;
  KelM2TuvObjects all(capacity);
  KelRawCollint onPatch(capacity);
  // Gathers the v-edges of the whole loop, on the patch or not, with a flag for each: those off
  // the patch are needed to see where a run breaks.
  for (int i = 1; i <= GetNbEdges(); ++i) GetMED_ind(i)->GetEdgesOnPatch(this, patch, all, onPatch);
  const int n = all.Size();
  if (n == 0) {
    static const char* const text = "KelM2TuvLoop::AddAllVEonPatchToLVE : error : empty_MLO_VED : throw";
    if (IsErrTraceActive()) ErrStr("%s\n", text);
    KelM2TuvThrowError_InternalErrorMiscError(text);
  }
  // A run on the patch that goes on past the end into the start stays in one piece.
  int start = 1;
  // Starting at the first v-edge off the patch keeps the run whole. Flags 1 1 0 0 1 give start 3,
  // the visit 3 4 5 1 2 and the output 5 1 2. If every v-edge is on the patch there is no break
  // and the order stays as it was.
  if (n > 2 && onPatch[1] && onPatch[n]) {
    for (int i = 2; i <= n - 1; ++i)
      if (!onPatch[i]) {
        start = i;
        break;
      }
  }
  for (int j = 1; j <= n; ++j) {
    const int i = RotatedPosition(start, j, n);
    if (onPatch[i]) out.Append(all[i]);
  }
}

// Appends to both lists without emptying them, unlike MakeLVE. A null MED is skipped.
void KelM2TuvLoop::GetAvailableLPC_LOO(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations) {
  KelM2TuvCurrentLoopScope scope(GetEngine(), this);
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (!med) continue;
    // Marks where this MED's entries begin, so that its side is applied to them alone and not
    // again to those already in the list. A MED with side -1 that adds +1 and -1 leaves -1 and +1.
    const int from = orientations.Size() + 1;
    med->GetAvailableLPC_MED(pcurves, orientations);
    const int side = GetMEDside_ind(i);
    for (int k = from; k <= orientations.Size(); ++k) orientations[k] *= side;
  }
}

namespace {

template <class List>
void Rotate(int start, List& list) {
  const int n = list.Size();
  // RotatedPosition divides by n, so an empty list has to leave before it.
  if (n == 0) return;
  List rotated(n);
  // Start 3 in a list of 4 reads positions 3, 4, 1, 2. The copy is needed because writing in place
  // would overwrite entries still to be read.
  for (int j = 1; j <= n; ++j) rotated.Append(list[RotatedPosition(start, j, n)]);
  list = rotated;
}

}  // namespace

void KelM2TuvLoop::TranslateListFrom(int start, KelM2TuvObjects& list) { Rotate(start, list); }

void KelM2TuvLoop::TranslateListFrom(int start, KelRawCollint& list) { Rotate(start, list); }

void KelM2TuvLoop::TranslateEdgesListFrom(int start) {
  KEL_NULLTRAP(_edges);
  KEL_NULLTRAP(_sidesEdges);
  // Both lists turn by the same start, otherwise a MED would be paired with another's side.
  TranslateListFrom(start, *_edges);
  TranslateListFrom(start, *_sidesEdges);
  if (!GetTraceLevel()) return;
  OutObjectLevel("::TranslateEdgesListFrom iIStart %d\n", start);
  DumpEdges("::TranslateEdgesListFrom__result");
}

// Turns the loop round: the order is reversed and each side changes sign, so every MED keeps its
// own side, now seen from the other direction.
void KelM2TuvLoop::Invert_LMED_and_SMED() {
  KEL_NULLTRAP(_edges);
  KEL_NULLTRAP(_sidesEdges);
  const int n = GetNbEdges();
  if (n == 0) return;
  const bool traced = GetTraceLevel() != 0;
  if (traced) {
    OutMethod1("::Invert_LMED_and_SMED");
    DumpEdges("::Invert_LMED_and_SMED___input");
  }
  _edges->Reverse();
  _sidesEdges->Reverse();
  for (int i = 1; i <= n; ++i) (*_sidesEdges)[i] = -(*_sidesEdges)[i];
  // The declared couples name their MEDs by position in the list: they follow their MEDs, else
  // a seam declared as a couple names other MEDs once a reversed face's loop is turned.
  if (_dupEdCouples)
    for (int j = 1; j <= _dupEdCouples->Size(); ++j) {
      int& d = (*_dupEdCouples)[j];
      // The mirror of the reversal: in a list of 5, position 2 becomes 4 and 3 stays. A value
      // outside the list is left alone.
      if (d >= 1 && d <= n) d = n + 1 - d;
    }
  if (traced) {
    DumpEdges("::Invert_LMED_and_SMED__result");
    OutMethod2("::Invert_LMED_and_SMED");
  }
}

void KelM2TuvLoop::DumpEdges(const char* label) const {
  KelUnicodeString prefix;
  TraceThis(prefix, nullptr, label);
  OUTTRACE_LMED_KYID(*_edges, prefix.ConvertToChar(), 5);
}

// Shifts the couples when a MED is replaced by its split children. It must run while the split MED
// is still in the list, since its position is looked up there.
void KelM2TuvLoop::UpdateDupMedIndList(KelM2TuvEdge* med) {
  if (!med || !_dupEdCouples) return;
  const bool traced = GetTraceLevel() >= 10;
  // The keys are cut to 32 bits for the trace only; nothing is looked up with them.
  const int key = static_cast<int>(static_cast<uint32_t>(GetId()));
  const int medKey = static_cast<int>(static_cast<uint32_t>(med->GetId()));
  const int p = Contains_med(med);
  if (p == 0) {
    if (traced)
      OutStr("L3.MLO(k%d)::UpdateDupMedIndList: splitted MED k%d was not found in MLO k%d. error\n", key, medKey, key);
    return;
  }
  const int children = med->GetChildrenSplit() ? med->GetChildrenSplit()->Size() : 0;
  if (traced)
    OutStr("L3.MLO(k%d)::UpdateDupMedIndList: process splittedMED k%d (%d children)  of index %d in loop\n", key,
           medKey, children, p);
  for (int j = 1; j <= _dupEdCouples->Size(); ++j) {
    int& d = (*_dupEdCouples)[j];
    if (d < p) continue;
    if (traced) OutStr("L3.MLO(k%d)::UpdateDupMedIndList: update dupMed nb %d (position %d in loop)\n", key, j, d);
    // One MED goes and its children come in. With the split MED at 3 and two children, 5 becomes 6
    // and 3 becomes 4, the last child; positions before 3 do not move.
    d = d - 1 + children;
    if (traced) OutStr("L3.MLO(k%d)::UpdateDupMedIndList: dupMed nb %d has now index %d in loop\n", key, j, d);
  }
}

// A nonzero all takes the whole list, null MEDs included; otherwise only MEDs that IsClosed
// accepts for this loop are taken. The tolerance is handed on as a square. Without a face the
// answer is 0 and the output is empty.
int KelM2TuvLoop::Select_MED_candidates_SplitEdge(double squareTolerance, int all, KelM2TuvObjects& candidates) {
  candidates.RemoveAll();
  if (!_fatherFace || GetNbEdges() == 0) return 0;
  for (int i = 1; i <= GetNbEdges(); ++i) {
    KelM2TuvEdge* med = GetMED_ind(i);
    if (all || (med && med->IsClosed(this, squareTolerance))) candidates.Append(med);
  }
  return candidates.Size();
}


void KelM2TuvLoop::TraceData(KelUnicodeString& text) const {
  char buffer[64];
  // Loop 2 of a face with 3 loops gives "L2/3-", followed by the face when there is one.
  std::snprintf(buffer, sizeof buffer, "L%d/%d-", _index, GetNbLoop());
  text.Append(buffer);
  if (_fatherFace) KelM2TuvFaceServices::Get().AsObject(_fatherFace)->TraceThisNoData(text, nullptr, nullptr);
}

void KelM2TuvLoop::OUTTRACE_LMED_KYID(const KelM2TuvObjects& meds, const char* prefix, int perLine) {
  const int n = meds.Size();
  KelUnicodeString text(prefix);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " : %d MED", n);
  text.Append(buffer);
  // With no buffer, snprintf only answers the length it would write, here the digits of n. With 12
  // MEDs the width is 2 and the third is shown as [03].
  const int width = std::snprintf(nullptr, 0, "%d", n);
  for (int i = 1; i <= n; ++i) {
    std::snprintf(buffer, sizeof buffer, " [%0*d]", width, i);
    text.Append(buffer);
    const auto* med = static_cast<const KelM2TuvEdge*>(meds[i]);
    if (med) med->TraceThisNoData(text, nullptr, nullptr);
    std::snprintf(buffer, sizeof buffer, "[nved%d]", med ? med->GetVEdgesSize() : 0);
    text.Append(buffer);
    // The last MED always ends its line; perLine of 0 or less puts all of them on one.
    if (i == n || (perLine > 0 && i % perLine == 0)) text.Append("\n");
  }
  if (n == 0) text.Append("\n");
  OutStr(text);
}

namespace {

bool IsMainTracePrinting() { return KelMathDebug::IsActive() && GetActiveXlatorTrace() != nullptr; }

// The point where the v-edge leaves (end) or enters (start) in the loop's direction.
const KelMathPoint* LoopEndOf(const KelM2TuvObject* object, int side, bool end) {
  if (!object) return nullptr;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const KelM2TuvVEdge* vedge = vedgeCalls.FromObject(object);
  // The start point is wanted at the start of a forward v-edge or at the end of a backward one,
  // the end point in the two other cases.
  return (side < 0) == end ? vedgeCalls.GetStartMPt(vedge) : vedgeCalls.GetEndMPt(vedge);
}

}  // namespace

void KelM2TuvLoop::LOOdump_MED_VED_EC_PC(const char* title) {
  if (!IsMainTracePrinting()) return;
  const char* name = title ? title : "";
  KelUnicodeString text(name);
  text.Append(" : LOOdump_MED_VED_EC_PC\n");
  const int n = GetNbEdges();
  text.AppendPrintf("%s : nMED %d\n", name, n);
  for (int i = 1; i <= n; ++i) {
    const KelM2TuvEdge* med = GetMED_ind(i);
    text.AppendPrintf(" %d/%d sideMEDinloop %+d ", i, n, static_cast<int>(GetMEDside_ind(i)));
    if (med) med->TraceThisNoData(text, nullptr, nullptr);
    const int nved = med ? med->GetVEdgesSize() : 0;
    // A null MED counts as having no v-edges and leaves here, so the loop below can use med
    // unchecked.
    if (nved == 0) {
      text.Append(" : no_VED\n");
      continue;
    }
    text.Append("\n");
    for (int j = 1; j <= nved; ++j) {
      const KelM2TuvObject* vedge = (*med->GetLVE())[j];
      text.Append("   ");
      if (vedge) vedge->TraceThisNoData(text, nullptr, nullptr);
      text.AppendPrintf(" %d/%d", j, nved);
      KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
      const KelEdgeCurve* curve = vedge ? vedgeCalls.GetEdgeCurve(vedgeCalls.FromObject(vedge)) : nullptr;
      AddStrTypTag(curve, text, " cec ");
      for (int k = 1; curve && k <= curve->GetNumberOfCurves(); ++k) AddStrTypTag(curve->GetCurve(k), text, " pc ");
      text.Append("\n");
    }
  }
  OutStr(text);
}

void KelM2TuvLoop::LOOdump_VED_EXT(const char* title) {
  if (!IsMainTracePrinting()) return;
  const char* name = title ? title : "";
  KelM2TuvObjects vedges;
  KelRawCollint sides;
  // Goes through MakeLVE, so a null MED is trapped here, whereas LOOdump_MED_VED_EC_PC tolerates
  // one.
  const int n = MakeLVE(vedges, sides);
  KelUnicodeString text(name);
  text.Append(" : LOOdump_VED_EXT\n");
  text.AppendPrintf("%s : n_VED %d\n", name, n);
  text.Append(" vedges_sides(");
  for (int k = 1; k <= n; ++k) text.AppendPrintf(" %+d", sides[k]);
  text.Append(" )\n distance_AVEC_pec_sides(");
  // From the end of each v-edge in the loop's direction to the start of the next, round the loop.
  for (int k = 1; k <= n; ++k) {
    // After the last v-edge comes the first: with n = 4, k = 4 gives 1. A single v-edge is
    // measured against itself.
    const int next = k % n + 1;
    const KelMathPoint* from = LoopEndOf(vedges[k], sides[k], true);
    const KelMathPoint* to = LoopEndOf(vedges[next], sides[next], false);
    text.AppendPrintf(" %d-%d", k, next);
    // This is the gap between neighbours, near 0 where they join. The pair is printed without a
    // distance when a point is missing.
    if (from && to) text.AppendPrintf(" = %f", from->DistanceTo(*to));
  }
  text.Append(" )\n");
  OutStr(text);
}

// med must not be null. The two end v-edges are asked for only because the call returns them; just
// the side and the points are printed.
void KelM2TuvLoop::AddStr_MED_Oriented_Extremities(KelUnicodeString& text, KelM2TuvEdge* med, const char* prefix) {
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  KelMathPoint start, end;
  const short side = med->GetOrientedEndsMPT(this, first, start, last, end);
  text.Append(prefix);
  text.AppendPrintf(" : SideInLOO %+d : oriented_extrems : sta (%g,%g,%g) end (%g,%g,%g)", side, start.x, start.y,
                    start.z, end.x, end.y, end.z);
}

// Each MED saves itself, in loop order, and is given the loop and the face; null entries are
// skipped.
void KelM2TuvLoop::Save() {
  for (int i = 1; i <= GetNbEdges(); ++i)
    if (KelM2TuvEdge* med = GetMED_ind(i)) med->SaveMED(this, _fatherFace);
}

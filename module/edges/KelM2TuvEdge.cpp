/*
 * Holds what a transfer knows of one model edge: its p-curves with their orientations, the loops
 * it borders, its chain of v-edges, and the children it was split into. MakePCurves1 fills a table
 * with one list of host p-curves per p-curve rank, and CorrectTuvGeometryME later replaces those
 * lists; both leave the edge alone once it is degenerated or has v-edges. The v-edge chain runs in
 * the edge's own direction, so queries that take a loop first ask for the edge's side in it and
 * walk the chain backwards when that side is negative. GetResultingCells comes last and turns the
 * children or the v-edges into host edges.
 */
#include "KelM2TuvEdge.h"

#include <algorithm>

#include "KelM2TuvEngineServices.h"
#include "KelM2TuvFaceServices.h"
#include "KelM2TuvLoopServices.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPCurveTexts.h"
#include "KelM2TuvEdgeCurve.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelM2TuvVertex.h"
#include "KelGevJournalList.h"
#include "KelMMMEdge.h"
#include "KelEdge.h"
#include "KelXlatorTextBuilders.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "GevTkCompatCtx.h"

KEL_IMPLEMENT_CLASS(KelM2TuvEdge, KelM2TuvMigrObject)

KelM2TuvEdge::KelM2TuvEdge(KelM2TuvEngine* engine, KelMMMEdge* medge, uint64_t key)
    : KelM2TuvMigrObject(engine, medge, KelM2TuvTypeMED, key),
      _MPCList(new KelM2TuvObjects),
      _LEDC(new KelM2TuvObjects) {}

KelM2TuvEdge::~KelM2TuvEdge() {
  // First, as the bridge does for the caller's objects: whoever holds a twin forgets it while
  // it is whole.
  ReleaseSeamTwin();
  delete _MPCList;
  _MPCList = nullptr;
  delete _LEDC;
  _LEDC = nullptr;
  // The list's references are released here before the list goes. Split children are deleted
  // outright further down, while the ancestor belongs to someone else and is only forgotten.
  DestroyVEdges();
  Delete_TPLtuvpc();
  DestroyChildrenSplit();
  _ancestorSplit = nullptr;
}

// The p-curve and its orientation are appended together, because the rank in _MPCList is also the
// rank in _MPCLori and, less one, the index in the table of host p-curves. A null p-curve is
// appended with its orientation too, but has nothing to be told.
void KelM2TuvEdge::AddPCurve(KelM2TuvPCurve* pcurve, int orientation) {
  if (!_MPCList) return;
  _MPCList->Append(pcurve);
  _MPCLori.Append(orientation);
  if (!pcurve) return;
  pcurve->SetOrientationInMED(static_cast<short>(orientation));
  pcurve->SetCurrentLoop();
}

void KelM2TuvEdge::AddEdgeCurve(KelM2TuvEdgeCurve* edgeCurve, int orientation) {
  if (!_LEDC) return;
  _LEDC->Append(edgeCurve);
  _LEDCori.Append(orientation);
}

// End 1 is the first vertex and end -1 the second; another value changes nothing.
void KelM2TuvEdge::SetTolerancedVertex(KelM2TuvVertex* vertex, short end) {
  if (end == 1) _vertex1 = vertex;
  if (end == -1) _vertex2 = vertex;
}


namespace {
// Removes every entry of the member with the entry of the same rank in its parallel list.
bool RemoveWithParallel(KelM2TuvObjects* list, KelRawCollint& parallel, const KelM2TuvObject* member) {
  if (!list) return false;
  bool removed = false;
  // Backwards, so that a removal does not shift the ranks still to be visited. With A, B, A and
  // orientations 1, -1, 1, ranks 3 and 1 go and B keeps its -1.
  for (int r = list->Size(); r >= 1; --r) {
    if ((*list)[r] != member) continue;
    list->RemovePosition(r);
    if (r <= parallel.Size()) parallel.RemovePosition(r);
    removed = true;
  }
  return removed;
}
}  // namespace

// Drops the pointers this edge keeps to an object that is going away: p-curve, edge curve, vertex
// or loop. The object is compared by address, and must still be whole because its kind is asked at
// the end.
void KelM2TuvEdge::ForgetLinked(KelM2TuvMigrObject* gone) {
  if (RemoveWithParallel(_MPCList, _MPCLori, gone)) {
    // The table is indexed by p-curve rank, and the removal has shifted the ranks. It is dropped
    // whole rather than left out of step; MakePCurves1 can make it again.
    Delete_TPLtuvpc();
    if (_correctTuvGeometryMPC == gone) _correctTuvGeometryMPC = nullptr;
  }
  RemoveWithParallel(_LEDC, _LEDCori, gone);
  if (_vertex1 == gone) _vertex1 = nullptr;
  if (_vertex2 == gone) _vertex2 = nullptr;
  KelM2TuvLoopServices& loopCalls = KelM2TuvLoopServices::Get();
  auto isGone = [&](KelM2TuvLoop* loop) { return loop && loopCalls.AsObject(loop) == gone; };
  for (KelM2TuvLoop** slots : {_incidentLoops, _thinLoops}) {
    // The second slot is cleared first: if both slots hold the loop, the move below then brings a
    // null into the first slot and not the dead loop.
    if (isGone(slots[1])) slots[1] = nullptr;
    if (isGone(slots[0])) {
      slots[0] = slots[1];
      slots[1] = nullptr;
    }
  }
  _nbThinLoops = (_thinLoops[0] ? 1 : 0) + (_thinLoops[1] ? 1 : 0);
  if (gone->IsAKindOf("KelM2TuvLoop")) {
    const int kept = (_incidentLoops[0] ? 1 : 0) + (_incidentLoops[1] ? 1 : 0);
    // The count may exceed the filled slots, since SetIncidentLoop records the highest side set. A
    // gone loop takes one off, but not below the slots still filled: with loops A and B and a
    // count of 2, losing A moves B to the first slot and gives 1.
    _nbIncidentLoops = std::max(_nbIncidentLoops - 1, kept);
  }
}

int KelM2TuvEdge::GetPCurvesSize() const { return _MPCList ? _MPCList->Size() : 0; }

int KelM2TuvEdge::GetVEdgesSize() const { return _vEdges ? _vEdges->Size() : 0; }

void KelM2TuvEdge::SetIncidentLoop(int side, KelM2TuvLoop* loop) {
  if (side != 1 && side != 2) return;
  _incidentLoops[side - 1] = loop;
  // The count is the highest side set, not the number of loops: setting side 2 alone gives 2 with
  // the first slot still null. Readers must therefore test the slot as well as the count.
  if (side > _nbIncidentLoops) _nbIncidentLoops = side;
}

KelM2TuvLoop* KelM2TuvEdge::GetIncidentLoop(int side) const {
  return (side == 1 || side == 2) ? _incidentLoops[side - 1] : nullptr;
}

KelM2TuvFace* KelM2TuvEdge::GetIncidentFace(int side) const {
  KelM2TuvLoop* loop = GetIncidentLoop(side);
  return loop ? KelM2TuvLoopServices::Get().GetFatherFace(loop) : nullptr;
}

void KelM2TuvEdge::ResetIncidentLoopData() {
  _nbIncidentLoops = 0;
  _incidentLoops[0] = _incidentLoops[1] = nullptr;
}

// Fills the two thin slots in order of arrival. The same loop given twice in a row at the start
// takes one slot; once both are taken, a call changes nothing and only writes an error line.
void KelM2TuvEdge::SetInvalidLoop(KelM2TuvLoop* loop) {
  if (!loop) return;
  if (_nbThinLoops == 0) {
    _thinLoops[0] = loop;
    _nbThinLoops = 1;
    return;
  }
  if (_nbThinLoops == 1) {
    if (_thinLoops[0] == loop) return;
    _thinLoops[1] = loop;
    _nbThinLoops = 2;
    return;
  }
  ErrObjectLevel("::SetInvalidLoop : already has 2 incident thin MLOs. TO CHECK\n");
}

KelM2TuvLoop* KelM2TuvEdge::GetIncidentThinLoop(int side) const {
  return (side == 1 || side == 2) ? _thinLoops[side - 1] : nullptr;
}

void KelM2TuvEdge::ResetThinLoopData() {
  _nbThinLoops = 0;
  _thinLoops[0] = _thinLoops[1] = nullptr;
}

// A side other than 0 given by the caller is taken as it is, which saves the search in the loop; 0
// asks the loop. The loop must not be null in either case.
int KelM2TuvEdge::SideIn(const KelM2TuvLoop* loop, int side) const {
  KEL_NULLTRAP(loop);
  return side != 0 ? side : KelM2TuvLoopServices::Get().GetMEDside_med(loop, this);
}

namespace {

bool IsNoVEdgeAccepted() {
  // Read once, at the first call, and kept for the whole process: a later change of the variable
  // has no effect.
  static const bool accepted = KelM2TuvVars::KelM2TuvEdgeNoVEdge != 0;
  return accepted;
}

}  // namespace

// A degenerated edge may have no v-edge at all; any other edge reached without v-edges is
// a broken invariant.
KelM2TuvVEdge* KelM2TuvEdge::First(KelM2TuvLoop* loop, int side) {
  const int s = SideIn(loop, side);
  if (GetVEdgesSize() == 0) {
    if (IsNoVEdgeAccepted() && IsDegenerated()) return nullptr;
    // Without this stop, a position would be read from an empty or missing chain just below.
    KelGevnull(__FILE__, __LINE__);
  }
  // With three v-edges, side 1 gives position 1 and side -1 gives position 3; Last gives the
  // opposite ones.
  return VEdgeAt(s > 0 ? 1 : GetVEdgesSize());
}

KelM2TuvVEdge* KelM2TuvEdge::Last(KelM2TuvLoop* loop, int side) {
  const int s = SideIn(loop, side);
  if (GetVEdgesSize() == 0) {
    if (IsNoVEdgeAccepted() && IsDegenerated()) return nullptr;
    KelGevnull(__FILE__, __LINE__);
  }
  return VEdgeAt(s > 0 ? GetVEdgesSize() : 1);
}

// Positions start at 1. The list itself is not tested, so callers check GetVEdgesSize or _vEdges
// first.
KelM2TuvVEdge* KelM2TuvEdge::VEdgeAt(int position) const {
  return KelM2TuvVEdgeServices::Get().FromObject((*_vEdges)[position]);
}

// Gives the end v-edges and end points as the loop meets them, and answers the edge's side in the
// loop. With three v-edges and side -1, first is v-edge 3 and start is its end point; last is
// v-edge 1 and end is its start point.
short KelM2TuvEdge::GetOrientedEndsMPT(const KelM2TuvLoop* loop, KelM2TuvVEdge*& first, KelMathPoint& start,
                                       KelM2TuvVEdge*& last, KelMathPoint& end) {
  KEL_NULLTRAP(loop);
  if (!_vEdges) {
    if (GetTraceLevelAtCreation() >= 10)
      ErrObjectLevel("::GetOrientedEndsMPT : _vEdges==NULL for MEDk %i id %i\n", static_cast<int>(GetId()),
                     GetM2TuvObjectId());
    KelGevnull(__FILE__, __LINE__);
  }
  const short side = KelM2TuvLoopServices::Get().GetMEDside_med(loop, this);
  const int n = GetVEdgesSize();
  // Unlike First and Last, there is no way out here for a degenerated edge: the caller needs real
  // points.
  if (n == 0) KelGevnull(__FILE__, __LINE__);
  const bool forwards = side >= 1;
  first = VEdgeAt(forwards ? 1 : n);
  last = VEdgeAt(forwards ? n : 1);
  KEL_NULLTRAP(first);
  KEL_NULLTRAP(last);
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const KelMathPoint* from = forwards ? vedgeCalls.GetStartMPt(first) : vedgeCalls.GetEndMPt(first);
  const KelMathPoint* to = forwards ? vedgeCalls.GetEndMPt(last) : vedgeCalls.GetStartMPt(last);
  KEL_NULLTRAP(from);
  KEL_NULLTRAP(to);
  // The points are copied, so the caller's values do not depend on the v-edges staying alive.
  start = *from;
  end = *to;
  return side;
}

// Each end's patch is the first patch of its v-edge on the loop's face that is not left out
// (EXC), null when there is none. The chain slots run along the M edge: against it (side
// below 1) the v-edges' ends are crossed.
short KelM2TuvEdge::GetOrientedEndsPAT(const KelM2TuvLoop* loop, KelM2TuvVEdge*& first, KelM2TuvPatchParam& startPP,
                                       KelM2TuvPatch*& startPatch, KelM2TuvVEdge*& last, KelM2TuvPatchParam& endPP,
                                       KelM2TuvPatch*& endPatch) {
  KEL_NULLTRAP(loop);
  KelM2TuvLoopServices& loopCalls = KelM2TuvLoopServices::Get();
  KelM2TuvFace* face = loopCalls.GetFatherFace(loop);
  KEL_NULLTRAP(face);
  KEL_NULLTRAP(_vEdges);
  const short side = loopCalls.GetMEDside_med(loop, this);
  const int n = GetVEdgesSize();
  if (n == 0) KelGevnull(__FILE__, __LINE__);
  const bool forwards = side >= 1;
  first = VEdgeAt(forwards ? 1 : n);
  last = VEdgeAt(forwards ? n : 1);
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  KelM2TuvPatch* patches[2] = {nullptr, nullptr};
  // The same two-slot buffer serves both queries, so the start patch has to be taken out before
  // the second query writes over it.
  startPatch = first && vedgeCalls.GetUVPatchesWithoutEXC(first, face, patches, nullptr) > 0 ? patches[0] : nullptr;
  endPatch = last && vedgeCalls.GetUVPatchesWithoutEXC(last, face, patches, nullptr) > 0 ? patches[0] : nullptr;
  // From here on, an end without a v-edge or without a patch leaves the caller's parameters as
  // they were. The patch pointers tell which parameters were set.
  if (!first || !last) return side;
  KelM2TuvPatchParam from, to;
  if (startPatch) {
    vedgeCalls.GetEndPatchParams(first, face, startPatch, from, to);
    startPP = forwards ? from : to;
  }
  if (endPatch) {
    vedgeCalls.GetEndPatchParams(last, face, endPatch, from, to);
    endPP = forwards ? to : from;
  }
  return side;
}

// Compares the distance between the two ends of the chain with a tolerance that is already
// squared: for 0.01, pass 0.0001. The comparison is strict, so a tolerance of 0 answers open even
// for ends that coincide.
int KelM2TuvEdge::IsClosed(KelM2TuvLoop* loop, double squareTolerance) {
  // The first answer is kept, -1 meaning not computed yet. Later calls get it whatever loop or
  // tolerance they pass.
  if (_closure != -1) return _closure;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvVEdge* last = nullptr;
  KelMathPoint start, end;
  GetOrientedEndsMPT(loop, first, start, last, end);
  _closure = squareTolerance > start.SquareDistanceTo(end) ? 1 : 0;
  return _closure;
}

// Scans by rank, so when two p-curves lie on the same face the lower rank is the one returned.
// Null for a null loop, a loop without a face, or no match.
KelM2TuvPCurve* KelM2TuvEdge::GetPCurveOnFaceOf(const KelM2TuvLoop* loop) const {
  KelM2TuvFace* face = loop ? KelM2TuvLoopServices::Get().GetFatherFace(loop) : nullptr;
  if (!face) return nullptr;
  for (int i = 1; i <= GetPCurvesSize(); ++i) {
    auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[i]);
    if (pcurve && pcurve->GetM2TuvFace() == face) return pcurve;
  }
  return nullptr;
}

// The ends of the p-curve on the loop's face, in the loop's direction.
void KelM2TuvEdge::GetConsistentStartPoint(KelM2TuvLoop* loop, KelMathPoint& point) {
  const KelM2TuvPCurve* pcurve = GetPCurveOnFaceOf(loop);
  // No p-curve on that face leaves the point untouched, with no error; callers that must tell need
  // to set the point beforehand.
  if (!pcurve) return;
  if (KelM2TuvLoopServices::Get().GetMEDside_med(loop, this) >= 1)
    pcurve->GetConsistentStartPoint(point);
  else
    pcurve->GetConsistentEndPoint(point);
}

void KelM2TuvEdge::GetConsistentEndPoint(KelM2TuvLoop* loop, KelMathPoint& point) {
  const KelM2TuvPCurve* pcurve = GetPCurveOnFaceOf(loop);
  if (!pcurve) return;
  if (KelM2TuvLoopServices::Get().GetMEDside_med(loop, this) >= 1)
    pcurve->GetConsistentEndPoint(point);
  else
    pcurve->GetConsistentStartPoint(point);
}

// Both ends are those of the first M p-curve, so that they come from one face's geometry.
void KelM2TuvEdge::GetStartPoint(KelMathPoint& point) {
  GetFirstPCurveEnd(false, point, "M2Tuv_GevReplay::GetStartPoint (Edge)",
                    "\tKelM2TuvEdge::GetStartPoint ERROR Unexpected behaviour : _MPCList not found or empty\n",
                    "\tKelM2TuvEdge::GetStartPoint ERROR Unexpected behaviour : First pCurve not found\n");
}

void KelM2TuvEdge::GetEndPoint(KelMathPoint& point) {
  GetFirstPCurveEnd(true, point, "M2Tuv_GevReplay::GetEndPoint (Edge)",
                    "\tKelM2TuvEdge::GetEndPoint ERROR Unexpected behaviour : _MPCList not found\n",
                    "\tKelM2TuvEdge::GetEndPoint ERROR Unexpected behaviour : Last pCurve not found\n");
}

void KelM2TuvEdge::GetFirstPCurveEnd(bool end, KelMathPoint& point, const char* method, const char* noList,
                                     const char* noPCurve) const {
  const bool replay = GetReplayTraceLevel() != 0;
  if (replay) OutMethod1("%s", method);
  // Rank 1 is the first p-curve. When it is missing, the point stays as the caller gave it, and
  // only a replay trace tells.
  const auto* pcurve = GetPCurvesSize() ? static_cast<const KelM2TuvPCurve*>((*_MPCList)[1]) : nullptr;
  if (!pcurve) {
    if (replay) OutStr(GetPCurvesSize() ? noPCurve : noList);
  } else if (end) {
    pcurve->GetEndPoint(point);
  } else {
    pcurve->GetStartPoint(point);
  }
  if (replay) OutMethod2("%s", method);
}

// Appends the whole chain in the loop's direction to the list, with a parallel flag, 1 for on the
// patch and 0 for off. The answer counts the ones on the patch, not those appended: four v-edges
// with two on the patch append four and answer 2. Neither list is emptied first.
int KelM2TuvEdge::GetEdgesOnPatch(const KelM2TuvLoop* loop, KelM2TuvPatch* patch, KelM2TuvObjects& out,
                                  KelRawCollint& flags) {
  const int n = GetVEdgesSize();
  if (!loop || n == 0) return 0;
  KelM2TuvLoopServices& loopCalls = KelM2TuvLoopServices::Get();
  KelM2TuvFace* face = loopCalls.GetFatherFace(loop);
  const bool forwards = loopCalls.GetMEDside_med(loop, this) > 0;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  int onPatch = 0;
  for (int k = 1; k <= n; ++k) {
    KelM2TuvVEdge* vedge = VEdgeAt(forwards ? k : n + 1 - k);
    out.Append(vedgeCalls.AsObject(vedge));
    const bool on = vedge && vedgeCalls.IsOnUVPatch(vedge, patch, face);
    flags.Append(on ? 1 : 0);
    if (on) ++onPatch;
  }
  return onPatch;
}

// Looks for the first v-edge, walking in the loop's direction, whose start point is nearer than
// the squared tolerance. Answers 1 with its position in after and the previous one walked in
// before. With no hit it answers 0 and leaves after untouched, so the positions count only when
// the answer is 1.
int KelM2TuvEdge::FindNearestVedgeIndexesFromPoint(KelM2TuvLoop* loop, const KelMathPoint& point, double sqTolerance,
                                                   int& after, int& before) {
  const int n = GetVEdgesSize();
  if (n == 0) return 0;
  KEL_NULLTRAP(loop);
  const bool forwards = KelM2TuvLoopServices::Get().GetMEDside_med(loop, this) >= 1;
  // The chain is treated as a ring: a hit on the first v-edge walked has the last one before it.
  // With three v-edges walked forwards, a hit at position 1 gives before 3, and a hit at position
  // 2 gives before 1.
  before = forwards ? n : 1;
  for (int k = 1; k <= n; ++k) {
    const int position = forwards ? k : n + 1 - k;
    const KelM2TuvVEdge* vedge = VEdgeAt(position);
    KEL_NULLTRAP(vedge);
    const KelMathPoint* start = KelM2TuvVEdgeServices::Get().GetStartMPt(vedge);
    KEL_NULLTRAP(start);
    if (start->SquareDistanceTo(point) < sqTolerance) {
      after = position;
      return 1;
    }
    before = position;
  }
  return 0;
}

int KelM2TuvEdge::TranslateVedgesListFrom(int position) {
  if (_vEdges) KelM2TuvLoopServices::Get().TranslateListFrom(position, *_vEdges);
  return 1;
}

// Takes over the list, and may be given null. The same list again is left alone, as deleting it
// would leave the edge with a dead one. No Release is called here on the old list's v-edges;
// DeleteVEdgesContent does that and must come first when they are to go.
void KelM2TuvEdge::SetVEdges(KelM2TuvObjects* vedges) {
  if (vedges == _vEdges) return;
  delete _vEdges;
  _vEdges = vedges;
}

void KelM2TuvEdge::DeleteVEdges() {
  delete _vEdges;
  _vEdges = nullptr;
}

// The list holds one reference on each of its v-edges.
void KelM2TuvEdge::DeleteVEdgesContent() {
  if (!_vEdges) return;
  for (int i = 1; i <= _vEdges->Size(); ++i)
    if (KelM2TuvVEdge* vedge = VEdgeAt(i)) KelM2TuvVEdgeServices::Get().Release(vedge);
  // Emptied once the references are given back, so that a second call cannot release them again.
  _vEdges->RemoveAll();
}

void KelM2TuvEdge::DestroyVEdges() {
  DeleteVEdgesContent();
  DeleteVEdges();
}

// Takes the v-edge out of the chain but does not give back the list's reference: that passes to
// the caller, and SuppressAndDeleteVEdge is the form that releases it.
void KelM2TuvEdge::SuppressVEdge(KelM2TuvVEdge* vedge) {
  if (!vedge) return;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  vedgeCalls.VEDSuppress(vedge);
  if (GetTraceLevelAtCreation()) {
    KelUnicodeString line;
    vedgeCalls.AsObject(vedge)->TraceThis(line, "::SuppressVEdge ", nullptr);
    OutObjectLevel("%s\n", line.ConvertToChar());
    vedgeCalls.VEDump(vedge, "::SuppressVEdge ");
  }
  if (_vEdges) _vEdges->RemoveValue(vedgeCalls.AsObject(vedge));
  // An edge that has lost its last v-edge counts as degenerated. This keeps MakePCurves1 and
  // CorrectTuvGeometryME off it, and lets First and Last answer null where that is accepted.
  if (!_vEdges || _vEdges->Size() == 0) _degenerated = 1;
}

// The list's reference goes with the v-edge: nobody else is left to own it.
void KelM2TuvEdge::SuppressAndDeleteVEdge(KelM2TuvVEdge*& vedge) {
  if (!vedge) return;
  // Must precede the release, since suppressing, tracing and removing still use the v-edge.
  SuppressVEdge(vedge);
  KelM2TuvVEdgeServices::Get().Release(vedge);
  vedge = nullptr;
}

void KelM2TuvEdge::Unlink(KelM2TuvFace*) {
  // A missing list does not count here: the v-edges may simply not be made yet. Only a chain that
  // exists and is empty makes the edge degenerated.
  if (_vEdges && _vEdges->Size() == 0) _degenerated = 1;
}

void KelM2TuvEdge::Unlink_VEDs_in_MFA(KelM2TuvFace* face) {
  if (!_vEdges) return;
  if (_vEdges->Size() == 0) _degenerated = 1;
  for (int i = 1; i <= _vEdges->Size(); ++i)
    if (KelM2TuvVEdge* vedge = VEdgeAt(i)) KelM2TuvVEdgeServices::Get().Unlink_MFA(vedge, face);
}

void KelM2TuvEdge::GetAvailableLPC_MED(KelListPtrKelPCurve& pcurves, KelRawCollint& orientations) {
  KEL_NULLTRAP(_MPCList);
  for (int i = 1; i <= _MPCList->Size(); ++i) {
    auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[i]);
    if (!pcurve) continue;
    // The lists may already hold entries from other edges or p-curves, so only those appended by
    // this p-curve are turned. With two orientations present and a third added as 1, an edge
    // orientation of -1 changes the third to -1 and leaves the first two.
    const int from = orientations.Size() + 1;
    pcurve->GetAvailableLPC_MPC(pcurves, orientations);
    for (int k = from; k <= orientations.Size(); ++k) orientations[k] *= _MPCLori[i];
  }
}

void KelM2TuvEdge::Alloc_TPLtuvpc() {
  if (_TLtuvpc || _TOLtuvpc) Delete_TPLtuvpc();
  // The size is set by the p-curves present now; a p-curve added later has no entry until the
  // table is made anew, which is why readers compare with _nLtuvpc and not with the list's size.
  _nLtuvpc = GetPCurvesSize();
  if (_nLtuvpc <= 0) return;
  // Entries start null and orientations 0, so a table filled only in part can be deleted at any
  // time.
  _TLtuvpc = new KelListPtrKelPCurve*[static_cast<size_t>(_nLtuvpc)]();
  _TOLtuvpc = new int[static_cast<size_t>(_nLtuvpc)]();
}

void KelM2TuvEdge::Delete_TPLtuvpc() {
  if (_TLtuvpc)
    for (int i = 0; i < _nLtuvpc; ++i) delete _TLtuvpc[i];
  delete[] _TLtuvpc;
  _TLtuvpc = nullptr;
  delete[] _TOLtuvpc;
  _TOLtuvpc = nullptr;
  // Reset last, as the loop above needs the count to free the lists.
  _nLtuvpc = 0;
}

// Hands out the edge's own arrays, not copies. They stay owned by the edge and are no longer valid
// after Delete_TPLtuvpc or a new Alloc_TPLtuvpc.
int KelM2TuvEdge::Get_TPLtuvpc(KelListPtrKelPCurve**& table, int*& orientations) const {
  table = _TLtuvpc;
  orientations = _TOLtuvpc;
  return _nLtuvpc;
}

void KelM2TuvEdge::TableFault(const char* member, int i) const {
  static const bool errTrace = IsErrTraceActive();
  if (errTrace) {
    if (!_TLtuvpc)
      ErrObjectLevel("::%s : _TLtuvpc is NULL\n", member);
    else if (!_TOLtuvpc)
      ErrObjectLevel("::%s : _TOLtuvpc is NULL\n", member);
    else
      ErrObjectLevel("::%s : iITLtuvpc = %d - _nLtuvpc = %d\n", member, i, _nLtuvpc);
  }
  // Get_a_PLtuvpc and Set_a_PLtuvpc index the table right after calling this, so control must not
  // come back to them.
  KelGevnull(__FILE__, __LINE__);
}

// The index starts at 0 while p-curve ranks start at 1: rank r is entry r - 1. The list given is
// the table's own, and may be null for a null p-curve.
void KelM2TuvEdge::Get_a_PLtuvpc(int i, KelListPtrKelPCurve*& list, int& orientation) const {
  list = nullptr;
  orientation = 0;
  if (!_TLtuvpc || !_TOLtuvpc || i < 0 || i >= _nLtuvpc) TableFault("Get_a_PLtuvpc", i);
  list = _TLtuvpc[i];
  orientation = _TOLtuvpc[i];
}

void KelM2TuvEdge::Set_a_PLtuvpc(int i, const KelListPtrKelPCurve* list, int orientation) {
  if (!_TLtuvpc || !_TOLtuvpc || i < 0 || i >= _nLtuvpc) TableFault("Set_a_PLtuvpc", i);
  // The old list goes before the copy is taken, so the caller passes a list of its own, as
  // CorrectTuvGeometryME does with a local one. The caller keeps that list.
  delete _TLtuvpc[i];
  _TLtuvpc[i] = list ? new KelListPtrKelPCurve(*list) : nullptr;
  _TOLtuvpc[i] = orientation;
}

// Frees a table held by the caller, with n as its number of entries, and nulls both of the
// caller's pointers. It does not touch the edge's own members.
void KelM2TuvEdge::Delete_ARGS_TLtuvpc_Toris(int n, KelListPtrKelPCurve**& table, int*& orientations) {
  if (table)
    for (int i = 0; i < n; ++i) delete table[i];
  delete[] table;
  table = nullptr;
  delete[] orientations;
  orientations = nullptr;
}

namespace {

int ChildrenCount(const KelM2TuvObjects* children) { return children ? children->Size() : 0; }

}  // namespace

// Level 0 runs once per edge and face: the second face of the edge finds the table made.
int KelM2TuvEdge::MakePCurves1() {
  const bool methods = IsMethodTraceActive();
  const int count = GetPCurvesSize();
  if (methods) OutMethod1("::MakePCurves1() nmpc = %d", count);
  if (_degenerated || _vEdges) {
    if (methods) {
      if (_degenerated) OutObjectLevel("::MakePCurves1() : is degenerated\n");
      if (_vEdges) OutObjectLevel("::MakePCurves1() : _vEdges already built : %d vedges\n", GetVEdgesSize());
      if (_splitHistory)
        OutObjectLevel("::MakePCurves1() : has MEsplit history : %d child medges\n", ChildrenCount(_childrenSplit));
    }
  } else if (_TLtuvpc || _TOLtuvpc) {
    if (methods) {
      OutObjectLevel("::MakePCurves1 : MPCs_already_MakeC2ized \n");
      MED_DumpPCurves_T(EdgeText("::MakePCurves1()").ConvertToChar());
    }
  } else {
    Alloc_TPLtuvpc();
    // The error comes back as a pointer instead of flying past, which gives the chance to drop the
    // table before it is thrown on. The answer 0 at the end thus means no error; failure is told
    // only by the throw.
    if (KelError* error = GevTkCompatCtx([&] { MakePCurves2(_TLtuvpc, _TOLtuvpc); })) {
      if (methods) {
        OutObjectLevel("::MakePCurves1 : catched error identifier = %d\n", error->GetId());
        OutObjectLevel("::MakePCurves1 : error rethrown\n");
      }
      // A half-made table would be taken for a made one by the next face.
      Delete_TPLtuvpc();
      if (methods) OutMethod2("::MakePCurves1() nmpc = %d", count);
      throw error;
    }
  }
  if (methods) OutMethod2("::MakePCurves1() nmpc = %d", count);
  return 0;
}

void KelM2TuvEdge::MakePCurves2(KelListPtrKelPCurve** table, int* orientations) {
  if (!_MPCList) return;
  const bool methods = IsMethodTraceActive();
  if (methods) {
    OutMethod1("::MakePCurves2(TLpc,Tori)");
    if (_nbIncidentLoops > 0) {
      KelUnicodeString faces = GetStrIncidentMFA(3, EdgeText("::MakePCurves2").ConvertToChar());
      if (!faces.IsEmpty()) {
        faces.Append("\n");
        OutStr(faces);
      }
    }
  }
  for (int r = 1; r <= _MPCList->Size(); ++r) {
    const int i = r - 1;
    // P-curves beyond the table's size have no entry to write to.
    if (i >= _nLtuvpc) continue;
    auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[r]);
    // No M p-curve, no list: the entry stays null.
    if (!pcurve) continue;
    // The list goes into the table before MakeC2 fills it, so if that throws, the table owns it
    // and MakePCurves1 frees it with the rest.
    table[i] = new KelListPtrKelPCurve;
    int orientation = 0;
    pcurve->MakeC2(*table[i], orientation);
    orientations[i] = orientation;
    // The orientation from MakeC2 is relative to the p-curve; an edge orientation of -1 turns it,
    // so +1 becomes -1. Other values, or no entry at that rank, keep it.
    const bool reverted = r <= _MPCLori.Size() && _MPCLori[r] == -1;
    if (reverted) orientations[i] = -orientation;
    if (!methods) continue;
    MED_DumpPCurvesPriv_I_T_V1(i, table, orientations, _nLtuvpc,
                               EdgeText("::MakePCurves2(TL,TO) indT = %d", i).ConvertToChar());
    if (!reverted) continue;
    KelUnicodeString text;
    pcurve->TraceThis(text, nullptr, nullptr);
    text.AppendPrintf(" : due_to_MPCLori[%d] = %+d : orientation_TOLtuvpc_in_MED_is_reverted", r, -1);
    text.AppendPrintf(" : ioTOri[%d] = _TOLtuvpc[%d] = %+d -> %+d\n", i, i, orientation, orientations[i]);
    OutStr(text);
  }
  if (methods) OutMethod2("::MakePCurves2(TLpc,Tori)");
}

// The shell corrects every edge of its faces at level 2; an edge already made, or left
// without geometry, keeps what it has.
int KelM2TuvEdge::CorrectTuvGeometryME(KelM2TuvShell*) {
  if (!_MPCList) return 0;
  const bool methods = IsMethodTraceActive();
  const int count = _MPCList->Size();
  if (methods) OutMethod1("::CorrectTuvGeometryME() nmpc = %d", count);
  // Cleared before the early way out, so that a p-curve from a previous run is not taken for the
  // failing one.
  _correctTuvGeometryMPC = nullptr;
  if (_degenerated || _vEdges) {
    if (methods) {
      if (_degenerated) OutObjectLevel("::CorrectTuvGeometryME() : is degenerated\n");
      if (_vEdges) OutObjectLevel("::CorrectTuvGeometryME() : _vEdges already built : %d vedges\n", GetVEdgesSize());
      if (_splitHistory)
        OutObjectLevel("::CorrectTuvGeometryME() : has MEsplit history : %d child medges\n",
                       ChildrenCount(_childrenSplit));
      OutMethod2("::CorrectTuvGeometryME() nmpc = %d", count);
    }
    return 0;
  }
  if (methods) MED_DumpPCurves_T(EdgeText("::CorrectTuvGeometryME(1)").ConvertToChar());
  // The table may be missing, for instance after ForgetLinked dropped it; Set_a_PLtuvpc needs the
  // entries to exist.
  if (!_TLtuvpc) Alloc_TPLtuvpc();
  for (int r = 1; r <= count; ++r) {
    auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[r]);
    _correctTuvGeometryMPC = pcurve;
    if (!pcurve) {
      Set_a_PLtuvpc(r - 1, nullptr, 0);
      continue;
    }
    KelListPtrKelPCurve corrected;
    int correctedOrientation = 0;
    // The shell names the failing face through the p-curve left in _correctTuvGeometryMPC.
    if (KelError* error = GevTkCompatCtx([&] { pcurve->CorrectTuvGeometryMPC(corrected, correctedOrientation, this); })) {
      if (methods) OutMethod2("::CorrectTuvGeometryME() nmpc = %d", count);
      throw error;
    }
    KelListPtrKelPCurve* entry = nullptr;
    int orientation = 0;
    // Read for its orientation alone, before the entry is replaced. That orientation already
    // carries the edge's own turn from MakePCurves2, so it is written back unchanged with the
    // corrected curves.
    Get_a_PLtuvpc(r - 1, entry, orientation);
    Set_a_PLtuvpc(r - 1, &corrected, orientation);
  }
  if (methods) {
    MED_DumpPCurves_T(EdgeText("::CorrectTuvGeometryME(2)").ConvertToChar());
    OutMethod2("::CorrectTuvGeometryME() nmpc = %d", count);
  }
  return 0;
}

void KelM2TuvEdge::CheckPCurves() {
  for (int r = 1; r <= GetPCurvesSize(); ++r) {
    const int i = r - 1;
    if (!_TLtuvpc || !_TOLtuvpc || i >= _nLtuvpc || !_TLtuvpc[i]) return;
    if (auto* pcurve = static_cast<KelM2TuvPCurve*>((*_MPCList)[r])) pcurve->CheckPCurves(*_TLtuvpc[i], _TOLtuvpc[i]);
  }
}

void KelM2TuvEdge::SetSplitHistory(unsigned char split) {
  _splitHistory = split;
  if (GetTraceLevel() >= 1) OutObjectLevel("::SetSplitHistory %d\n", split ? 1 : 0);
}

void KelM2TuvEdge::SetAncestorSplit(KelM2TuvEdge* ancestor) {
  _ancestorSplit = ancestor;
  if (!GetTraceLevelAtCreation()) return;
  KelUnicodeString text;
  TraceThis(text, nullptr, "::SetAncestorSplit : ");
  if (ancestor) ancestor->TraceThis(text, nullptr, nullptr);
  text.Append("\n");
  OutStr(text);
}

// Takes over the list and the child edges in it. Another list, or null, destroys the previous
// children, so pointers to them must not be kept; the same list again changes nothing.
void KelM2TuvEdge::SetChildrenSplit(KelM2TuvObjects* children) {
  if (children != _childrenSplit) DestroyChildrenSplit();
  _childrenSplit = children;
  if (!GetTraceLevelAtCreation() || !children) return;
  KelUnicodeString prefix;
  TraceThis(prefix, nullptr, "::SetChildrenSplit");
  KelM2TuvLoopServices::Get().OUTTRACE_LMED_KYID(*children, prefix.ConvertToChar(), 5);
}

void KelM2TuvEdge::DestroyChildrenSplit() {
  if (!_childrenSplit) return;
  // Children are owned outright and deleted, not released like v-edges. Each one destroys its own
  // children in turn, so the whole split tree goes.
  for (int i = 1; i <= _childrenSplit->Size(); ++i) delete (*_childrenSplit)[i];
  delete _childrenSplit;
  _childrenSplit = nullptr;
}

int KelM2TuvEdge::CurrentLevel() const {
  // Both tests are needed, as the count can be 2 while the first slot is null. The level is read
  // from the face of the first loop alone.
  if (_nbIncidentLoops == 0 || !_incidentLoops[0]) return NoLevel;
  KelM2TuvFace* face = KelM2TuvLoopServices::Get().GetFatherFace(_incidentLoops[0]);
  return GetLevelOf(KelM2TuvFaceServices::Get().AsObject(face));
}

void KelM2TuvEdge::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  if (GetTraceLevel() >= 1) OutObjectLevel("::Migrate : Not Implemented\n");
}

// A split edge became its children; an edge of v-edges became their host edges.
void KelM2TuvEdge::GetResultingCells(KelListPtrKelCell& cells) {
  // The call goes down through children that were split again, and the v-edges of a split edge
  // itself are not read.
  if (_childrenSplit) {
    for (int i = 1; i <= _childrenSplit->Size(); ++i)
      static_cast<KelM2TuvEdge*>((*_childrenSplit)[i])->GetResultingCells(cells);
  } else {
    AppendVEdgesCells(cells);
  }
  // The second use of a seam is this edge's too; both sides may end as one host edge.
  if (_seamTwin) {
    _seamTwin->GetResultingCells(cells);
    // Works on the whole list passed in, including cells the caller had put there before. If both
    // sides of the seam ended as host edge E, the list E, E becomes E.
    cells.RemoveDuplicates();
  }
  if (KelM2TuvEngine* engine = GetEngine()) KelM2TuvEngineServices::Get().CheckGRC(engine, this, cells);
}

// After healing, each host edge stands for its last images in the healing report.
void KelM2TuvEdge::AppendVEdgesCells(KelListPtrKelCell& cells) {
  KelM2TuvEngine* engine = GetEngine();
  const KelGevJournalList* report = engine ? KelM2TuvEngineServices::Get().GetHealingReport(engine) : nullptr;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  for (int i = 1; i <= GetVEdgesSize(); ++i) {
    KelM2TuvVEdge* vedge = VEdgeAt(i);
    if (!vedge) continue;
    // A destroyed v-edge gives no cell. The loss is told only by an error-trace line, and the
    // other v-edges still give theirs.
    if (vedgeCalls.IsUVDestroyed(vedge)) {
      if (!IsErrTraceActive()) continue;
      KelUnicodeString line(" GetResultingCells KO : ");
      vedgeCalls.AsObject(vedge)->TraceThis(line, nullptr, " ");
      AddStrTypTag(vedgeCalls.GetEdge(vedge), line);
      line.Append("\n");
      ErrObjectLevelNoData("%s", line.ConvertToChar());
      continue;
    }
    KelListPtrKelEdge edges;
    // A v-edge without a single host edge may have been split into several, which are then
    // gathered instead.
    if (KelEdge* edge = vedgeCalls.GetEdge(vedge))
      edges.Append(edge);
    else
      vedgeCalls.GetSplitEdges(vedge, edges);
    for (int k = 1; k <= edges.Size(); ++k) {
      if (!report) {
        cells.Append(edges[k]);
        continue;
      }
      KelListPtrKelGeometry lasts;
      // One edge can have several last images, or none: an edge healed into two gives two cells,
      // and one for which the report finds nothing adds nothing.
      report->FindLasts(edges[k], lasts);
      for (int j = 1; j <= lasts.Size(); ++j) {
        KEL_NULLTRAP(lasts[j]);
        // The report deals in general geometry; the cast is unchecked and relies on the images of
        // an edge being cells.
        cells.Append(static_cast<KelCell*>(lasts[j]));
      }
    }
  }
}

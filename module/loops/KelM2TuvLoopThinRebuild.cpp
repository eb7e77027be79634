// Thin faces merged away: the MEDs that now carry the shared geometry of a thin face take the
// place of its old MEDs in the neighbouring loops, in place and with sides that keep those
// loops chained.
#include <vector>

#include "KelGevHashTable.h"
#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVEdgeServices.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"

namespace {

int KeyOfMed(const KelM2TuvMigrObject* object) { return object ? static_cast<int>(object->GetId()) : 0; }

KelM2TuvVEdge* VEdgeOf(const KelM2TuvEdge* med, int position) {
  return KelM2TuvVEdgeServices::Get().FromObject((*med->GetLVE())[position]);
}

int NbVEdges(const KelM2TuvEdge* med) { return med && med->GetLVE() ? med->GetLVE()->Size() : 0; }

// The set of new MEDs of an old MED in the old-to-new table, null without.
KelGevHashTable* NewMedSet(KelGevHashTableWithAssoc* oldToNew, const KelM2TuvEdge* oldMed) {
  return static_cast<KelGevHashTable*>(oldToNew->LocateAssoc(oldMed));
}

}  // namespace

// Deletes the sets held as associated values, then empties the table so that it keeps no pointer
// to a deleted set. The table object itself stays with the caller.
void KelM2TuvLoop::ReleaseOldToNewTable(KelGevHashTableWithAssoc* oldToNew) {
  if (!oldToNew) return;
  for (int i = 0; i < oldToNew->Size(); ++i) delete static_cast<KelGevHashTable*>(oldToNew->GetAssoc(i));
  oldToNew->RemoveAll();
}

// A new MED that already has split history is left alone, so one that goes into a second loop
// keeps the ancestor it got with the first. The children list is made on first need and handed to
// the old MED.
void KelM2TuvLoop::RecordReplacement(KelM2TuvEdge* newMed, KelM2TuvEdge* oldMed) {
  if (!newMed || !oldMed || newMed == oldMed || newMed->HasSplitHistory()) return;
  // One ancestor only: the children list owns its MEDs.
  newMed->SetAncestorSplit(oldMed);
  newMed->SetSplitHistory(1);
  KelM2TuvObjects* children = oldMed->GetChildrenSplit();
  if (!children) {
    children = new KelM2TuvObjects(1);
    oldMed->SetChildrenSplit(children);
  }
  if (!children->Locate(newMed)) children->Append(newMed);
  oldMed->SetSplitHistory(1);
}

// Takes each MED of this loop that another loop uses and either removes it there (no set in the
// table) or puts its new MEDs in its place. The first failure stops the walk: neighbours already
// handled stay changed, the table is emptied and an error is raised. On success the table is left
// filled.
void KelM2TuvLoop::ReplaceOldMEDsInAdjMLOs(KelM2TuvEdge* artificial, KelGevHashTableWithAssoc* oldToNew) {
  KEL_NULLTRAP(artificial);
  KEL_NULLTRAP(oldToNew);
  const bool dump = IsThinFaceDumpActive() != 0;
  bool ancestorTaken = false;
  bool failed = false;
  for (int i = 1; i <= GetNbEdges() && !failed; ++i) {
    KelM2TuvEdge* oldMed = GetMED_ind(i);
    if (!oldMed) continue;
    const int users = oldMed->GetNbIncidentLoop();
    if (users == 0) {
      if (dump) ErrObjectLevel("::ReplaceOldMEDsInAdjMLOs : no incident loop\n");
      continue;
    }
    // The neighbour is the user that is not this loop, in slot 1 or else slot 2. A single user
    // that is another loop is dumped as a border case, yet its MED is still replaced.
    KelM2TuvLoop* neighbour = oldMed->GetIncidentLoop(1);
    if (users == 1) {
      if (dump) {
        if (neighbour == this)
          ErrObjectLevel("::MakeEdgesFromInvalidLoop : MED already suppressed from adjMLO OR thin face on border\n");
        else
          ErrObjectLevel("::MakeEdgesFromInvalidLoop : thin face on border\n");
      }
    } else if (neighbour == this) {
      neighbour = oldMed->GetIncidentLoop(2);
    }
    // A loop of one user that is this loop has nothing to replace.
    if (!neighbour || neighbour == this) continue;
    // Done once, at the first old MED with a neighbour, and before that neighbour is edited, since
    // the edit may delete the old MED. Without such a MED the artificial one keeps its v-edges.
    if (!ancestorTaken) {
      // From now on the v-edges belong to the new MEDs.
      ancestorTaken = true;
      RecordReplacement(artificial, oldMed);
      artificial->SetVEdges(nullptr);
    }
    KelGevHashTable* set = NewMedSet(oldToNew, oldMed);
    if (!set) {
      if (!SuppressOldMEDInAdjacentMLO(oldMed, neighbour)) {
        ErrObjectLevel("::ReplaceOldMEDsInAdjMLOs : error : failed to suppress MED in adj MLO\n");
        failed = true;
      }
      continue;
    }
    // The order of the set matters: UpdateMEDinAdjacentMLO can turn the whole list round but
    // cannot sort it, so the MEDs must already follow one another in one direction or the other.
    KelM2TuvObjects list(set->Size());
    for (int k = 0; k < set->Size(); ++k)
      list.Append(static_cast<KelM2TuvObject*>(const_cast<void*>(set->Get(k))));
    if (!UpdateMEDinAdjacentMLO(oldMed, 0, neighbour, &list, 0)) {
      ErrObjectLevel("::ReplaceOldMEDsInAdjMLOs : error : failed to update MED in adjacent MLO\n");
      failed = true;
    }
  }
  if (!failed) return;
  ReleaseOldToNewTable(oldToNew);
  KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvLoop::ReplaceOldMEDsInAdjMLOs : err updating MEDs in adjMLO");
}

// Removal without replacement. The neighbour may end up with no edges, which counts as success
// here, unlike in UpdateMEDinAdjacentMLO.
int KelM2TuvLoop::SuppressOldMEDInAdjacentMLO(KelM2TuvEdge* oldMed, KelM2TuvLoop* adjLoop) {
  if (!adjLoop || adjLoop->GetNbEdges() == 0) {
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : no edges in adjMLO. exit\n");
    return 0;
  }
  if (!adjLoop->Contains_med(oldMed)) {
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : could not find old MED in adjMLO\n");
    return 0;
  }
  if (!adjLoop->Suppress_MED_forReplacement(oldMed)) {
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : could not suppress old MED in adjMLO\n");
    return 0;
  }
  return 1;
}

// Puts the list at the old MED's position in adjLoop. How sides are found depends on this loop,
// not on adjLoop: with exactly two edges the old side is reused, negated when index is 0 and
// invert is set; otherwise CheckNewMEDs compares end points and gives a factor for each new MED.
int KelM2TuvLoop::UpdateMEDinAdjacentMLO(KelM2TuvEdge* oldMed, int index, KelM2TuvLoop* adjLoop,
                                         KelM2TuvObjects* newMeds, unsigned char invert) {
  KEL_NULLTRAP(oldMed);
  KEL_NULLTRAP(adjLoop);
  KEL_NULLTRAP(newMeds);
  const bool twoMeds = GetNbEdges() == 2;
  if (adjLoop->GetNbEdges() == 0) {
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : no edges in adjMLO. exit\n");
    return 0;
  }
  const int position = adjLoop->Contains_med(oldMed);
  if (position == 0) {
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : could not find old MED in adjMLO\n");
    return 0;
  }
  short side = adjLoop->GetMEDside_ind(position);
  const int oldKey = KeyOfMed(oldMed);
  const int adjKey = KeyOfMed(adjLoop);
  if (twoMeds && index == 0 && invert) {
    side = static_cast<short>(-side);
    if (IsThinFaceDumpActive())
      ErrObjectLevel("::UpdateMEDinAdjacentMLO changed new MED side (replacing oldMED k%i in MLOk%i)\n", oldKey,
                     adjKey);
  }
  if (twoMeds && side == 0) {
    // Nowhere to put it: the neighbour keeps its old MED.
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : side 0 for old MED k%i in MLOk%i, no place to insert\n",
                   oldKey, adjKey);
    return 0;
  }
  const int n = newMeds->Size();
  std::vector<short> factors(static_cast<size_t>(n > 0 ? n : 1), 1);
  // Must come before the removal, because position and the edges next to it are counted with the
  // old MED in place. A return of 0 also covers a check that could not be done; the factors are
  // then 1 and the list goes in as given.
  if (!twoMeds &&
      CheckNewMEDs(oldMed, adjLoop, position, side, newMeds, GetContext().resolutionSquare, factors.data()) == 1)
    ReverseMEDs(newMeds, factors.data());
  // Passed by reference, since suppression may delete the MED; the pointer is tested again before
  // RecordReplacement uses it.
  KelM2TuvEdge* removed = oldMed;
  if (!adjLoop->Suppress_MED_forReplacement(removed)) {
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : could not suppress old MED in adjMLO\n");
    return 0;
  }
  for (int k = 1; k <= n; ++k) {
    auto* newMed = static_cast<KelM2TuvEdge*>((*newMeds)[k]);
    if (!newMed) continue;
    if (!newMed->GetIncidentLoop(1))
      newMed->SetIncidentLoop(1, adjLoop);
    else if (newMed->GetIncidentLoop(1) != adjLoop)
      newMed->SetIncidentLoop(2, adjLoop);
    if (removed) RecordReplacement(newMed, removed);
    short newSide = side;
    // With position 3, three new MEDs go to 3, 4 and 5. For a two-edge loop and a negative side
    // each goes in at 3 and pushes the earlier ones back, so A, B, C end up as C, B, A.
    int at = position - 1 + k;
    if (!twoMeds)
      newSide = static_cast<short>(factors[static_cast<size_t>(k - 1)] * side);
    else if (side < 0)
      at = position;
    adjLoop->InsertEdge_ind(newMed, newSide, at);
    if (IsThinFaceDumpActive())
      ErrObjectLevel("::UpdateMEDinAdjacentMLO : inserted newMED i%i at pos %i of MLOk%i with side %i replacing "
                     "oldMED k%i\n",
                     newMed->GetM2TuvObjectId(), at, adjKey, newSide, oldKey);
  }
  if (!twoMeds && adjLoop->GetNbEdges() == 0) {
    // A neighbour left empty is no replacement.
    ErrObjectLevel("::UpdateMEDinAdjacentMLO : error : no edges in adjMLO. exit\n");
    return 0;
  }
  return 1;
}

namespace {

// The point where the MED ends (atEnd) or starts as the loop runs along it: from its v-edges,
// else from its M p-curve on the loop's face. False when neither gives one.
bool OrientedEnd(KelM2TuvEdge* med, KelM2TuvLoop* loop, bool atEnd, KelMathPoint& point) {
  const short side = loop->GetMEDside_med(med);
  if (NbVEdges(med) > 0) {
    // The v-edge is chosen in loop direction, so only its end remains to be picked. For side -1
    // and atEnd false the test below gives true and the end point is read.
    KelM2TuvVEdge* vedge = atEnd ? med->Last(loop) : med->First(loop);
    // Along the loop, a MED run backwards ends at the start of its v-edge.
    const bool end = (side > 0) == atEnd;
    KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
    const KelMathPoint* p = vedge ? (end ? vedgeCalls.GetEndMPt(vedge) : vedgeCalls.GetStartMPt(vedge)) : nullptr;
    if (!p) return false;
    point = *p;
    return true;
  }
  if (atEnd)
    med->GetConsistentEndPoint(loop, point);
  else
    med->GetConsistentStartPoint(loop, point);
  return true;
}

// Entry and exit of a new MED seen with the old MED's side. Run backwards, a MED of several
// v-edges is entered at the end of its last v-edge and left at the start of its first.
bool EntryExit(const KelM2TuvEdge* med, short side, KelMathPoint& entry, KelMathPoint& exit) {
  const int n = NbVEdges(med);
  if (n == 0) return false;
  KelM2TuvVEdgeServices& vedgeCalls = KelM2TuvVEdgeServices::Get();
  const KelMathPoint* a =
      side > 0 ? vedgeCalls.GetStartMPt(VEdgeOf(med, 1)) : vedgeCalls.GetEndMPt(VEdgeOf(med, n));
  const KelMathPoint* b =
      side > 0 ? vedgeCalls.GetEndMPt(VEdgeOf(med, n)) : vedgeCalls.GetStartMPt(VEdgeOf(med, 1));
  if (!a || !b) return false;
  entry = *a;
  exit = *b;
  return true;
}

}  // namespace

// Finds how the new MEDs chain between P, the end of the previous edge, and N, the start of the
// next. It only writes factors and returns 1 when the caller has to reverse the list. Example on a
// line with side 1, P at 0, N at 10 and the list B (4 to 10), A (0 to 4): B misses P but its exit
// meets N, so R is 4; A's exit meets R, the factors stay 1 and the result is 1.
int KelM2TuvLoop::CheckNewMEDs(KelM2TuvEdge* oldMed, KelM2TuvLoop* adjLoop, int position, short& side,
                               KelM2TuvObjects* newMeds, double squareTolerance, short* sides) {
  if (!oldMed || !adjLoop || !newMeds || !sides) return 0;
  const bool dump = IsThinFaceDumpActive() != 0;
  const int count = newMeds->Size();
  auto resetFactors = [&] {
    for (int k = 0; k < count; ++k) sides[k] = 1;
  };
  if (GetTraceLevel()) {
    OutObjectLevel("::CheckNewMEDs : start CorrectSides mode TF\n");
    OutObjectLevel("::CheckNewMEDs : old MED k %i in adj MLO k %i with side %i\n", KeyOfMed(oldMed),
                   KeyOfMed(adjLoop), side);
  }
  const int n = adjLoop->GetNbEdges();
  if (n == 0) {
    ErrObjectLevel("::CheckNewMEDs : error : no edges in adjMLO. exit\n");
    return 0;
  }
  KelM2TuvEdge* previous = adjLoop->GetMED_ind(position < 2 ? n : position - 1);
  KelM2TuvEdge* next = adjLoop->GetMED_ind(position >= n ? 1 : position + 1);
  if (!previous || !next) {
    ErrObjectLevel("::CheckNewMEDs : prev or next MED is missing\n");
    return 0;
  }
  KelMathPoint P, N;
  if (NbVEdges(previous) == 0 && GetTraceLevel()) OutObjectLevel("::CheckNewMEDs : no VED yet for prev, use MPC\n");
  if (!OrientedEnd(previous, adjLoop, true, P)) return 0;
  if (NbVEdges(next) == 0 && GetTraceLevel()) OutObjectLevel("::CheckNewMEDs : no VED yet for next, use MPC\n");
  if (!OrientedEnd(next, adjLoop, false, N)) return 0;
  if (dump) {
    ErrObjectLevel("prev MED(k%i)\n", KeyOfMed(previous));
    ErrStr("%g %g %g\n", P.x, P.y, P.z);
    ErrObjectLevel("next MED(k%i)\n", KeyOfMed(next));
    ErrStr("%g %g %g\n", N.x, N.y, N.z);
  }
  const double t = squareTolerance;
  // The limits apply to squared distances, so ten times t allows about 3.16 times the distance.
  const double large = 10 * t;
  bool reversed = false;
  bool kept = false;
  KelMathPoint R;
  int k = 0;
  KelMathPoint entry, exit;
  // The first new MED with v-edges decides the order.
  for (; k < count; ++k)
    if (EntryExit(static_cast<KelM2TuvEdge*>((*newMeds)[k + 1]), side, entry, exit)) break;
  if (k < count) {
    // Both ends of a very short MED can lie within tolerance of P, and then the nearer one counts.
    // A MED that meets P with its exit is run the other way: factor -1, and its entry becomes the
    // free end R.
    const double d1 = P.SquareDistanceTo(entry), d2 = P.SquareDistanceTo(exit);
    if (d1 <= t) {
      if (d2 <= t && d2 < d1) {
        sides[k] = -1;
        if (GetTraceLevel()) OutObjectLevel("::CheckNewMEDs > changed side <\n");
        R = entry;
      } else {
        R = exit;
      }
      kept = true;
    } else if (d2 <= t) {
      sides[k] = -1;
      if (GetTraceLevel()) OutObjectLevel("::CheckNewMEDs > changed side <\n");
      R = entry;
      kept = true;
    } else {
      // Neither end meets P, so the list is taken to run from last to first and this MED has to
      // meet N. Its exit normally does, which leaves the entry free for the MEDs that follow in
      // the list.
      reversed = true;
      if (GetTraceLevel()) OutObjectLevel("::CheckNewMEDs > reverse MED order <\n");
      const double e1 = N.SquareDistanceTo(exit), e2 = N.SquareDistanceTo(entry);
      if (e1 <= t && (e2 > t || e1 <= e2)) {
        R = entry;
        kept = true;
      } else if (e2 <= t && e2 < e1) {
        sides[k] = -1;
        if (GetTraceLevel()) OutObjectLevel("::CheckNewMEDs > changed side <\n");
        R = exit;
        kept = true;
      } else {
        ErrObjectLevel("::CheckNewMEDs : all dist are invalid, use large tol\n");
        // The smallest of the four distances decides if it is under the larger limit. With t = 1,
        // d1 = 25, d2 = 9, e1 = 400 and e2 = 36, the 9 is below 10: the MED is tied to P by its
        // exit, the order is not reversed and the factor is -1.
        double smallest = d1;
        int which = 1;
        if (d2 < smallest) smallest = d2, which = 2;
        if (e1 < smallest) smallest = e1, which = 3;
        if (e2 < smallest) smallest = e2, which = 4;
        if (smallest < large) {
          kept = true;
          if (which == 1) {
            reversed = false;
            if (GetTraceLevel()) OutObjectLevel("::CheckNewMEDs > UNreverse MED order <\n");
            R = exit;
          } else if (which == 2) {
            reversed = false;
            if (GetTraceLevel()) OutObjectLevel("::CheckNewMEDs > UNreverse MED order <\n");
            sides[k] = -1;
            R = entry;
          } else if (which == 3) {
            R = entry;
          } else {
            sides[k] = -1;
            R = exit;
          }
        } else if (which == 1) {
          ErrObjectLevel("::CheckNewMEDs : error, min dist = SquareDist_1 > largeTol\n");
        } else if (which == 3) {
          ErrObjectLevel("::CheckNewMEDs : error, min dist = SquareDist_2 > largeTol\n");
        } else {
          ErrObjectLevel("::CheckNewMEDs : error, min dist = SquareDist_3 > largeTol\n");
        }
      }
    }
  }
  if (!kept) {
    if (dump) {
      ErrObjectLevel("next MED(k%i)\n", KeyOfMed(next));
      ErrStr("%g %g %g\n", N.x, N.y, N.z);
    }
    ErrObjectLevel("::CheckNewMEDs : error : mpt_tmp has not been set. exit without changing side\n");
    resetFactors();
    return 0;
  }
  // MEDs before k had no v-edges and keep factor 1. For the rest, meeting R with the entry is
  // normal in list order and means a flip in reversed order; meeting it with the exit is the
  // opposite.
  for (++k; k < count; ++k) {
    if (!EntryExit(static_cast<KelM2TuvEdge*>((*newMeds)[k + 1]), side, entry, exit)) continue;
    if (R.SquareDistanceTo(entry) <= t) {
      if (reversed) sides[k] = -1;
      R = exit;
    } else if (R.SquareDistanceTo(exit) <= t) {
      if (!reversed) sides[k] = -1;
      R = entry;
    } else {
      // The check goes on after this: R stays where it was and the next MED is compared with it.
      ErrObjectLevel("::CheckNewMEDs : error : newMED not linked to previous one\n");
    }
  }
  return reversed ? 1 : 0;
}

// Swaps from both ends inwards, so of three MEDs the second stays. The sides must move along, or
// the factors would belong to other MEDs.
void KelM2TuvLoop::ReverseMEDs(KelM2TuvObjects* meds, short* sides) {
  if (!meds) return;
  if (GetTraceLevel()) OutObjectLevel("::ReverseMEDs : change newMEDs order (& sides order)\n");
  const int n = meds->Size();
  for (int i = 1, j = n; i < j; ++i, --j) {
    KelM2TuvObject* a = (*meds)[i];
    meds->Set(i, (*meds)[j]);
    meds->Set(j, a);
    if (sides) std::swap(sides[i - 1], sides[j - 1]);
  }
}

// Returns the position the MED had, counted from 1, or 0 when nothing was removed. The MED may be
// deleted on the way, so a caller must not count on the pointer afterwards.
int KelM2TuvLoop::Suppress_MED_forReplacement(KelM2TuvEdge*& med) {
  if (!med) return 0;
  const int position = Contains_med(med);
  if (position == 0) return 0;
  _edges->RemovePosition(position);
  _sidesEdges->RemovePosition(position);
  // One slot is cleared per removal, so a MED that names this loop in both slots keeps the other.
  for (int slot = 1; slot <= 2; ++slot)
    if (med->GetIncidentLoop(slot) == this) {
      med->SetIncidentLoop(slot, nullptr);
      break;
    }
  if (GetTraceLevel())
    OutObjectLevel("::Suppress_MED_forReplacement : MED k%i has been removed from mloop\n", KeyOfMed(med));
  // Made during the transfer and used by no loop any more.
  if (!med->GetIncidentLoop(1) && !med->GetIncidentLoop(2) && med->GetId() == 0) DeleteMEDMadeByTransfer(med);
  return position;
}

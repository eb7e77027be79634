/*
 * Splits an edge that carries several v-edges into child edges with one v-edge each, then puts the
 * children in the edge's place in its loops. The split comes first: it builds all the children,
 * then empties the edge and stores the child list on it. UpdateLoops reads that stored list, so it
 * fails on an edge that has not been split. For each loop the children are checked against the
 * preceding edge, rotated if they start at the wrong point, and inserted with the side the edge
 * had. Object lists are numbered from 1 throughout.
 */
#include "KelM2TuvEdgeSplit.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "KelGetEnv.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelUnicodeString.h"

namespace {

// The level is read once, at the first call, and kept for the life of the process; the direct
// GetTraceLevel calls further down follow later changes.
bool IsTraced() {
  static const bool traced = GetTraceLevel() >= 1;
  return traced;
}

bool IsLoopUpdateTraced() {
  static const bool traced = GetTraceLevel() >= 20;
  return traced;
}

// Duplicated MEDs keep the positions they had before their numbering was fixed.
bool IsDupPositionKept() {
  // Only the presence of the variable counts, not its value, and it is looked up once.
  static const bool kept = KelGetEnv("KelM2Tuv_before_IR1024246") != nullptr;
  return kept;
}

int ChildSelection() {
  static const int selection = KelM2TuvVars::KelM2Tuvidicead;
  return selection;
}

// Null gives an empty text. The text is returned by value, so a pointer from ConvertToChar is good
// only until the end of the full expression that calls Identity.
KelUnicodeString Identity(const KelM2TuvObject* object) {
  KelUnicodeString text;
  if (object) object->TraceThis(text, nullptr, nullptr);
  return text;
}

// A null edge, a missing list and a position outside 1..Size all give null, so callers may pass 0
// for the last v-edge of an empty edge.
KelM2TuvVEdge* VEdgeAt(const KelM2TuvEdge* med, int position) {
  const KelM2TuvObjects* vedges = med ? med->GetVEdges() : nullptr;
  if (!vedges || position < 1 || position > vedges->Size()) return nullptr;
  return static_cast<KelM2TuvVEdge*>((*vedges)[position]);
}

KelM2TuvEdge* EdgeAt(const KelM2TuvObjects* meds, int position) {
  if (!meds || position < 1 || position > meds->Size()) return nullptr;
  return static_cast<KelM2TuvEdge*>((*meds)[position]);
}

// Where the loop enters a child: the start of its first v-edge along the loop's direction,
// else the end of its last; the origin without v-edges.
KelMathPoint EntryPoint(const KelM2TuvEdge* child, int side) {
  const int n = child ? child->GetVEdgesSize() : 0;
  const KelM2TuvVEdge* vedge = VEdgeAt(child, side > 0 ? 1 : n);
  const KelMathPoint* point = vedge ? (side > 0 ? vedge->GetStartMPt() : vedge->GetEndMPt()) : nullptr;
  return point ? *point : KelMathPoint(0, 0, 0);
}

}  // namespace

// True means that this call made the split. An edge already split gives false here, whereas
// Split_MED_by_its_own_LVED_NEW counts it as success.
bool KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED_OLD() {
  if (!_med) return false;
  if (_med->HasSplitHistory()) {
    _med->OutObjectLevel(" KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : MED_split_already_done\n");
    return false;
  }
  if (!_med->GetVEdges()) return false;
  if (_med->GetVEdgesSize() < 2) {
    _med->ErrObjectLevel("KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : error : MED_has_less_than_two_VED\n");
    return false;
  }
  KelM2TuvObjects* children = Build_LMED_from_MED();
  if (!children) return false;
  Update_MED(children);
  _med->OutObjectLevel("KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : split_done\n");
  return true;
}

// The result tells whether the edge is in a usable state, splitDone whether this call changed it.
// One v-edge gives 1 and false, three v-edges give 1 and true, no v-edge or a failed build gives 0
// and false. A caller that must update loops after a fresh split should look at splitDone.
int KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED_NEW(bool& splitDone) {
  splitDone = false;
  if (!_med) return 0;
  if (_med->HasSplitHistory()) {
    if (IsTraced()) _med->OutObjectLevel(" KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : MED_split_already_done\n");
    return 1;
  }
  const int n = _med->GetVEdgesSize();
  if (n == 0) return 0;
  if (n == 1) {
    if (IsTraced())
      _med->OutObjectLevel(" KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : MED_has_only_one_VED : no_split_to_do\n");
    return 1;
  }
  // The children are complete before Update_MED touches the edge, so a failure here leaves it
  // unsplit.
  KelM2TuvObjects* children = Build_LMED_from_MED();
  if (!children) return 0;
  Update_MED(children);
  if (IsTraced())
    _med->OutObjectLevel(" KelM2TuvEdgeSplit::Split_MED_by_its_own_LVED : MED_has_more_than_one_VED : split_done\n");
  splitDone = true;
  return 1;
}

// All or nothing: either one child per v-edge in the order of the edge's list, or null with the
// children already made undone by ReleaseChildren. The caller takes over the returned list.
KelM2TuvObjects* KelM2TuvEdgeSplit::Build_LMED_from_MED() {
  const int n = _med->GetVEdgesSize();
  auto* children = new (std::nothrow) KelM2TuvObjects(n);
  if (!children) {
    _med->ErrObjectLevel(" KelM2TuvLoop::Build_LMED_from_MED : allocation_failed : allocated_L_nouv_MED_loc : error\n");
    return nullptr;
  }
  for (int i = 1; i <= n; ++i) {
    KelM2TuvVEdge* vedge = VEdgeAt(_med, i);
    KelM2TuvEdge* child = Build_MED_from_own_VED(vedge);
    if (!child) {
      _med->ErrObjectLevel(" KelM2TuvEdgeSplit::Build_LMED_from_MED failure : error\n");
      ReleaseChildren(children);
      return nullptr;
    }
    children->Append(child);
    if (IsTraced()) {
      KelUnicodeString line(" KelM2TuvEdgeSplit::Build_LMED_from_MED :");
      line.Append(" created_on_VED ");
      line.Append(Identity(vedge).ConvertToChar());
      line.Append(" of_ancestor_MED ");
      line.Append(Identity(_med).ConvertToChar());
      child->OutObjectLevel("%s\n", line.ConvertToChar());
    }
  }
  return children;
}

// Makes a child that copies the edge's degeneracy, sharpness and incident loops but holds a single
// v-edge. The child already names those loops although their lists still hold the ancestor;
// Update_edge_in_LOO brings the two into agreement.
KelM2TuvEdge* KelM2TuvEdgeSplit::Build_MED_from_own_VED(KelM2TuvVEdge* vedge) {
  KelM2TuvVertex* start = nullptr;
  KelM2TuvVertex* end = nullptr;
  _med->GetVertices(start, end);
  // The edge's vertices would stand at the ends of the children that do not reach them.
  if (start || end) {
    _med->ErrObjectLevel(" KelM2TuvEdgeSplit::Build_MED_from_own_VED : error : MED_has_KelVertex\n");
    return nullptr;
  }
  auto* vedges = new (std::nothrow) KelM2TuvObjects(1);
  // The edge is allocated only if the list was, so one test covers both failures, and deleting a
  // null list does nothing.
  auto* child = vedges ? new (std::nothrow) KelM2TuvEdge(_med->GetEngine(), nullptr, 0) : nullptr;
  if (!child) {
    delete vedges;
    _med->ErrObjectLevel(" KelM2TuvLoop::Build_MED_from_own_VED : allocation_failed : ioMED : error\n");
    return nullptr;
  }
  child->SetDegenerated(_med->IsDegenerated() ? 1 : 0);
  short sharpness1 = 0, sharpness2 = 0;
  _med->GetSharpness(sharpness1, sharpness2);
  child->SetSharpness(sharpness1, sharpness2);
  for (int side = 1; side <= _med->GetNbIncidentLoop(); ++side) child->SetIncidentLoop(side, _med->GetIncidentLoop(side));
  vedges->Append(vedge);
  child->SetVEdges(vedges);
  // From here the v-edge points to the child while the ancestor's list still holds it as well.
  // That double state lasts until Update_MED empties the ancestor, or ReleaseChildren turns the
  // pointer back.
  if (vedge) vedge->SetMEdge(child);
  child->SetClosure(0);
  child->SetAncestorSplit(_med);
  // The child is marked as having a split history too, so passing it to either split method ends
  // at the first test.
  child->SetSplitHistory(1);
  return child;
}

// The children made so far hold v-edges that stay the edge's: each goes back to the edge
// before its child is deleted, so that the edge's list never points at freed v-edges.
void KelM2TuvEdgeSplit::ReleaseChildren(KelM2TuvObjects* children) {
  for (int i = 1; i <= children->Size(); ++i) {
    KelM2TuvEdge* child = EdgeAt(children, i);
    if (!child) continue;
    // Position 1 is enough, because Build_MED_from_own_VED gives each child exactly one v-edge.
    if (KelM2TuvVEdge* vedge = VEdgeAt(child, 1)) vedge->SetMEdge(_med);
    child->DeleteVEdges();
    delete child;
  }
  delete children;
}

// Completes the split once every child exists. The order matters: the faces are unlinked while the
// edge still lists its v-edges, then the list is dropped, and last the edge is marked and given
// its children.
void KelM2TuvEdgeSplit::Update_MED(KelM2TuvObjects* children) {
  for (int side = 1; side <= _med->GetNbIncidentLoop(); ++side)
    if (KelM2TuvFace* face = _med->GetIncidentFace(side)) _med->Unlink_VEDs_in_MFA(face);
  _med->DeleteVEdges();
  _med->SetSplitHistory(1);
  // The list is handed to the edge and not freed here; Update_edge_in_LOO gets it back through
  // GetChildrenSplit.
  _med->SetChildrenSplit(children);
  if (GetTraceLevel() < 100) return;
  // The former trace mode is kept and put back at the end, so the extra detail is limited to these
  // lines.
  const bool was = KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEJNL, true);
  KelM2TuvObject::OutStr("KelM2TuvEdgeSplit::Update_MED : old_MED_split_status : %s\n",
                         Identity(_med).ConvertToChar());
  for (int i = 1; i <= children->Size(); ++i)
    KelM2TuvObject::OutStr("KelM2TuvEdgeSplit::Update_MED : new_MED_split_status : %s\n",
                           Identity(EdgeAt(children, i)).ConvertToChar());
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMEJNL, was);
}

// A loop that fails does not stop the others; the result is false if at least one failed. A null
// list gives false, an empty one true.
bool KelM2TuvEdgeSplit::UpdateLoops(KelM2TuvObjects* loops, double sqTolerance) {
  if (!loops) return false;
  bool all = true;
  for (int i = 1; i <= loops->Size(); ++i) {
    auto* loop = static_cast<KelM2TuvLoop*>((*loops)[i]);
    const bool updated = Update_edge_in_LOO(loop, sqTolerance);
    if (!updated) all = false;
    if (IsTraced() && loop) {
      KelUnicodeString line(" : ES::UpdateLoops _edge ");
      line.Append(Identity(_med).ConvertToChar());
      line.Append(updated ? " : update_OK" : " : update_KO");
      loop->OutObjectLevel("%s\n", line.ConvertToChar());
    }
  }
  return all;
}

// Replaces one occurrence of the edge in the loop, the one at p, by all its children. Everything
// that can make it return false is tested before the loop is altered, so a failed call leaves the
// loop as it was.
bool KelM2TuvEdgeSplit::Update_edge_in_LOO(KelM2TuvLoop* loop, double sqTolerance) {
  KelM2TuvObjects* children = _med ? _med->GetChildrenSplit() : nullptr;
  KelM2TuvObjects* meds = loop ? loop->GetEdges() : nullptr;
  KelRawCollint* sides = loop ? loop->GetSidesEdges() : nullptr;
  if (!children || children->Size() < 1 || !meds || !sides) return false;
  const int p = loop->Contains_med(_med);
  if (p == 0) return false;

  const bool traced = IsLoopUpdateTraced();
  KelUnicodeString method(" : ES::Update_edge_in_LOO _edge ");
  method.Append(Identity(_med).ConvertToChar());
  if (traced) {
    loop->OutMethod1("%s : pos_edge %d", method.ConvertToChar(), p);
    KelUnicodeString prefix;
    loop->TraceThis(prefix, nullptr, " : ES::Update_edge_in_LOO AVANT");
    KelM2TuvLoop::OUTTRACE_LMED_KYID(*meds, prefix.ConvertToChar(), 5);
  }

  const int n = loop->GetNbEdges();
  // A loop made of this edge alone has no other edge to join on to, so the order of the children
  // is left as it stands.
  if (n > 1) {
    int start = -1;
    const bool ordered = CheckChildrenOrder(loop, sqTolerance, p, n, children, start);
    // A false result alone is not enough to rotate: CheckChildrenOrder also gives false when it
    // cannot judge, and then start is still -1.
    if (!ordered && start >= 1 && start <= children->Size()) {
      if (IsTraced()) {
        KelUnicodeString head("ES::Update_edge_in_LOO ");
        head.Append(Identity(_med).ConvertToChar());
        head.Append(" : not_connex_in_loop : ");
        OUTTRACE_LMED(head.ConvertToChar(), loop, " : restoring_connexity", nullptr, nullptr, nullptr);
        char text[64];
        std::snprintf(text, sizeof text, " : child_MED %d : ", start);
        OUTTRACE_LMED(head.ConvertToChar(), loop, text, EdgeAt(children, start), nullptr, nullptr);
      }
      // This turns the edge's own child list, not a copy, so loops updated later begin from the
      // new order and are checked against it in turn.
      KelM2TuvLoop::TranslateListFrom(start, *children);
    }
  }
  // Must come before the removal below, while the edge still stands in the loop's list.
  if (!IsDupPositionKept() && loop->hasDupMed() >= 2) loop->UpdateDupMedIndList(_med);

  // Read before the removal, after which position p belongs to another entry. Edges and sides are
  // parallel lists, so both lose the same position.
  const short side = loop->GetMEDside_ind(p);
  meds->RemovePosition(p);
  sides->RemovePosition(p);
  const int m = children->Size();
  // With three children and p = 4, a positive side inserts 3, 2, 1 at position 4 and leaves 1, 2,
  // 3 at positions 4 to 6; otherwise the loop gets 3, 2, 1.
  for (int k = 1; k <= m; ++k) {
    // Inserted one by one at p: last first keeps the list's order, first first reverses it.
    KelM2TuvEdge* child = EdgeAt(children, side > 0 ? m + 1 - k : k);
    loop->InsertEdge_ind(child, side, p);
  }
  if (traced) {
    KelUnicodeString prefix;
    loop->TraceThis(prefix, nullptr, " : ES::Update_edge_in_LOO APRES");
    KelM2TuvLoop::OUTTRACE_LMED_KYID(*meds, prefix.ConvertToChar(), 5);
    loop->OutMethod2("%s : pos_edge %d", method.ConvertToChar(), p);
  }
  return true;
}

// Tests whether the child that the loop enters first begins where the preceding edge ends. If not,
// start receives the position that must become first in the list. It is written only in that case,
// so the caller has to preset it to an invalid value.
bool KelM2TuvEdgeSplit::CheckChildrenOrder(KelM2TuvLoop* loop, double sqTolerance, int position, int nbMeds,
                                           KelM2TuvObjects* children, int& start) {
  if (!_med || !loop || !loop->GetEdges() || !children) return false;
  const int n = nbMeds;
  if (n < 1) return false;
  // The preceding edge is the one before in the list for a positive loop orientation, otherwise
  // the one after, with wrap-around. For n = 4, position 1 gives 4 in the first case, and position
  // 4 gives 1 in the second.
  const int q = loop->GetOriLoop() > 0 ? ((n - 2 + position) % n + n) % n + 1 : (position % n) + 1;
  KelM2TuvEdge* previous = q >= 1 && q <= n ? loop->GetMED_ind(q) : nullptr;
  if (!previous) return false;
  const bool traced = GetTraceLevel() >= 100;

  // Where the previous edge leaves the loop at the split edge.
  KelMathPoint reference(0, 0, 0);
  KelUnicodeString text("KelM2TuvEdgeSplit::CheckChildrenOrder ");
  const KelM2TuvObjects* previousChildren = previous->GetChildrenSplit();
  if (!previousChildren || previousChildren->Size() == 0) {
    KelM2TuvVEdge* first = nullptr;
    KelM2TuvVEdge* last = nullptr;
    KelMathPoint from;
    previous->GetOrientedEndsMPT(loop, first, from, last, reference);
    if (traced) {
      text.Append(" : vedgePrev_First ");
      text.Append(Identity(first).ConvertToChar());
      text.Append(" : vedgePrev_Last ");
      text.Append(Identity(last).ConvertToChar());
    }
  } else {
    // Split too, and this loop not updated for it yet: its children close on themselves.
    const int previousSide = loop->GetMEDside_ind(q);
    // On a closed chain the point where the loop enters the first child is also where it leaves
    // the last one, so the entry point serves as the reference. The preceding edge's own v-edge
    // list cannot be used, since Update_MED has emptied it.
    const KelM2TuvEdge* child = EdgeAt(previousChildren, previousSide > 0 ? 1 : previousChildren->Size());
    const int count = child ? child->GetVEdgesSize() : 0;
    const KelM2TuvVEdge* vedge = VEdgeAt(child, previousSide > 0 ? 1 : count);
    const KelMathPoint* point = vedge ? (previousSide > 0 ? vedge->GetStartMPt() : vedge->GetEndMPt()) : nullptr;
    if (point) reference = *point;
  }

  const int side = loop->GetMEDside_ind(position);
  const int m = children->Size();
  // There are two ways to choose. From selection 2 on, the child with the smallest distance wins
  // and the tolerance plays no part; below that, the first child within tolerance wins and the
  // walk stops.
  const bool nearest = ChildSelection() >= 2;
  int chosen = 0;
  double best = 0.0;
  int walked = 0;
  for (int j = 1; j <= m; ++j) {
    // Children are walked in the order the loop meets them, from the last backwards on a negative
    // side. As the nearest test is strict, a tie keeps the child met first, which favours the
    // order already in place.
    const int k = side > 0 ? j : m + 1 - j;
    // Distances stay squared, so the tolerance must be squared as well: 0.01 in length is given as
    // 0.0001.
    const double d = EntryPoint(EdgeAt(children, k), side).SquareDistanceTo(reference);
    ++walked;
    if (traced) text.AppendPrintf(" : posChildEdge %d : squaredistFirstLast %g", k, d);
    if (nearest) {
      if (chosen == 0 || d < best) {
        chosen = k;
        best = d;
      }
    } else if (d < sqTolerance) {
      chosen = k;
      best = d;
      break;
    }
  }
  // If no child was chosen, the order counts as correct and the list is not rotated.
  bool ok = true;
  int newStart = -1;
  // On a positive side the child entered first has to be number 1. If child 3 of 5 was chosen,
  // start is 3 and the list becomes 3, 4, 5, 1, 2.
  if (chosen > 0 && side > 0 && chosen != 1) {
    ok = false;
    newStart = chosen;
  } else if (chosen > 0 && side < 0 && chosen != m) {
    ok = false;
    // On a negative side the child entered first has to be the last of the list, so the list must
    // begin just after it. If child 2 of 5 was chosen, start is 3 and the order 3, 4, 5, 1, 2 ends
    // with child 2.
    newStart = chosen % m + 1;
  }
  if (!ok) start = newStart;
  if (traced) {
    text.AppendPrintf(" : oStartPosChildEdge %d : distmin3d %g : CheckOK %d\n", ok ? start : newStart,
                      chosen > 0 ? std::sqrt(best) : 0.0, ok ? 1 : 0);
    KelM2TuvObject::OutStr(text);
  }
  if (GetTraceLevel() >= 20 && walked != m)
    KelM2TuvObject::OutStr("KelM2TuvEdgeSplit::CheckChildrenOrder : n_MED_iChildrenEdgesList != n_MED_fille_edge_iterees : %d != %d : error\n",
                           m, walked);
  return ok;
}

// Each text and object is optional and skipped when null. The joined lead is repeated on every
// line, so that a line can be understood alone in a long trace. A null list and an empty one both
// give a single line, told apart by its wording.
void KelM2TuvEdgeSplit::OUTTRACE_LMED(const char* text1, const KelM2TuvObject* object1, const char* text2,
                                      const KelM2TuvObject* object2, const char* text3, const KelM2TuvObjects* meds) {
  KelUnicodeString lead;
  if (text1) lead.Append(text1);
  if (object1) object1->TraceThis(lead, nullptr, nullptr);
  if (text2) lead.Append(text2);
  if (object2) object2->TraceThis(lead, nullptr, nullptr);
  if (text3) lead.Append(text3);
  KelUnicodeString header(lead);
  header.Append(" : OUTTRACE_LMED");
  const int n = meds ? meds->Size() : 0;
  if (n == 0) {
    KelM2TuvObject::OutStr("%s : iLMED%s : nMED = %d\n", header.ConvertToChar(), meds ? "" : " NULL_list", 0);
    return;
  }
  KelM2TuvObject::OutStr("%s : nMED = %d {\n", header.ConvertToChar(), n);
  for (int i = 1; i <= n; ++i) {
    KelUnicodeString line(lead);
    line.AppendPrintf(" %d/%d ", i, n);
    line.Append(Identity((*meds)[i]).ConvertToChar());
    line.Append("\n");
    KelM2TuvObject::OutStr(line);
  }
  KelM2TuvObject::OutStr("%s : nMED = %d }\n", header.ConvertToChar(), n);
}

// The two new edges of a two-loop face: made on the seam p-lines, inserted with loop 2's edges
// into loop 1, their v-edges chained into the merged loop, and merged into one host seam edge at
// level 8.
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMerger.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelRawCollVal.h"

namespace {

// The loop leaves the edge's incident loops: the last one recorded takes its slot.
void RemoveIncidentLoop(KelM2TuvEdge* edge, const KelM2TuvLoop* loop) {
  // Only slots 1 and 2 are searched and the first match ends the search, so an edge that does not
  // name the loop is left unchanged.
  const int n = edge->GetNbIncidentLoop();
  for (int i = 1; i <= n && i <= 2; ++i) {
    if (edge->GetIncidentLoop(i) != loop) continue;
    // With two loops recorded and the leaving one in slot 1, the loop of slot 2 moves to slot 1,
    // slot 2 is cleared and the count drops to 1. When the leaving loop is already the last,
    // clearing its slot is enough.
    if (i < n) edge->SetIncidentLoop(i, edge->GetIncidentLoop(n));
    edge->SetIncidentLoop(n, nullptr);
    edge->SetNbIncidentLoop(n - 1);
    return;
  }
}

// The tolerance is a squared distance, compared strictly; a missing point is near nothing.
bool Near(const KelMathPoint* a, const KelMathPoint& b, double tol2) { return a && a->SquareDistanceTo(b) < tol2; }

}  // namespace

// Makes one edge for each geometric data, with the p-line as its curve. A side that cannot be made
// does not stop the other one: the result is judged once at the end, when both p-lines and both
// edges must be there.
bool KelM2TuvUGData::CreateUGEdgesFromUGPlines() {
  constexpr const char* name = "KelM2TuvUGData::CreateUGEdgesFromUGPlines";
  TraceOpen(name);
  KelM2TuvEngine* engine = _face ? _face->GetEngine() : nullptr;
  if (!engine || !_geomData1 || !_geomData2) return TraceClose(name, _face, false);
  KelM2TuvUGGeomData* data[2] = {_geomData1, _geomData2};
  KelM2TuvEdge** edges[2] = {&_ugEdge1, &_ugEdge2};
  for (int k = 0; k < 2; ++k) {
    KelPLine* pline = data[k]->GetPLine();
    // An edge that already exists is kept, so a second call neither replaces it nor leaks it.
    if (!pline || *edges[k]) continue;
    // No public M edge and no key: these edges are this record's own.
    *edges[k] = new KelM2TuvEdge(engine, nullptr, 0);
    KelListPtrKelPCurve list;
    list.Append(pline);
    KelListPtrKelPCurve* lists[1] = {&list};
    KelRawCollint orientations;
    orientations.Append(1);
    (*edges[k])->MakeVEdges(_face, 1, lists, &orientations, nullptr, nullptr);
    (*edges[k])->AllocateContextVEdges(_face, nullptr);
  }
  return TraceClose(name, _face, _geomData1->GetPLine() && _geomData2->GetPLine() && _ugEdge1 && _ugEdge2);
}

// Finds how the new edge must be walked in the merged loop by comparing its end points with the
// two loop ends it joins. Extremity 1 of the pair is the start of one loop and extremity 2 the end
// of the other, so for the second geometric data the roles of loops 1 and 2 are exchanged. On
// failure the side is left as it was.
bool KelM2TuvUGData::ComputeUGEdgeSide(KelM2TuvEdge* edge, const KelM2TuvUGGeomData* geomData, short& side) {
  const KelM2TuvExtremityPair* pair = geomData ? geomData->GetPair() : nullptr;
  KelM2TuvEngine* engine = edge ? edge->GetEngine() : nullptr;
  if (!edge || !pair || !engine || edge->GetVEdgesSize() == 0) return false;
  KelM2TuvEdge* m1 = nullptr;
  KelM2TuvEdge* m2 = nullptr;
  KelM2TuvLoop* l1 = nullptr;
  KelM2TuvLoop* l2 = nullptr;
  pair->GetEdges(m1, m2);
  pair->GetLoops(l1, l2);
  if (!m1 || !m2 || !l1 || !l2 || m1->GetVEdgesSize() == 0 || m2->GetVEdgesSize() == 0) return false;
  KelM2TuvVEdge* v0 = nullptr;
  KelM2TuvVEdge* v1 = nullptr;
  KelMathPoint start1, end1, start2, end2;
  // The ends are read in the direction of the loop named by the pair, so each edge must still
  // belong to that loop. This is why the sides are computed before the loops merge.
  m1->GetOrientedEndsMPT(l1, v0, start1, v1, end1);
  m2->GetOrientedEndsMPT(l2, v0, start2, v1, end2);
  const auto* first = static_cast<KelM2TuvVEdge*>((*edge->GetVEdges())[1]);
  const KelMathPoint* s = first->GetStartMPt();
  const KelMathPoint* e = first->GetEndMPt();
  const double tol2 = edge->GetContext().resolutionSquare;
  // +1: the edge runs from the end of loop 2 to the start of loop 1.
  if (Near(e, start1, tol2) && Near(s, end2, tol2)) {
    side = 1;
    return true;
  }
  // Same two points met the other way round: the edge runs from the loop start to the loop end and
  // has to be walked backwards.
  if (Near(s, start1, tol2) && Near(e, end2, tol2)) {
    side = -1;
    return true;
  }
  return false;
}

// A loop of one v-edge starts and ends on it, so that its v-edge stands in both pairs: the pair
// whose extremity 2 (the end of a loop) holds it is the one at the loop's end.
bool KelM2TuvUGData::GetUGEdgeConnectedWithLoopEnd(KelM2TuvLoop* loop, KelM2TuvEdge*& edge) {
  edge = nullptr;
  const int n = loop ? loop->GetNbEdges() : 0;
  if (n == 0) return false;
  // A loop with an orientation below 1 is walked from the end of its list, so its last edge stands
  // at position 1.
  KelM2TuvEdge* lastEdge = loop->GetMED_ind(loop->GetOriLoop() < 1 ? 1 : n);
  if (!lastEdge || lastEdge->GetVEdgesSize() == 0) return false;
  KelM2TuvVEdge* last = lastEdge->Last(loop);
  KelM2TuvVEdge* in[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  if (_geomData1 && _geomData1->GetPair()) _geomData1->GetPair()->GetVEdges(in[0][0], in[0][1]);
  if (_geomData2 && _geomData2->GetPair()) _geomData2->GetPair()->GetVEdges(in[1][0], in[1][1]);
  KelM2TuvEdge* ug[2] = {_ugEdge1, _ugEdge2};
  // The first index is the geometric data, the second the extremity. If loop 1 is a single v-edge
  // v, the pairs are (v, end of loop 2) and (start of loop 2, v): both hold v, but only the second
  // holds it as extremity 2, so edge 2 follows loop 1.
  const bool atEnd1 = in[0][1] == last, atEnd2 = in[1][1] == last;
  const bool in1 = atEnd1 || in[0][0] == last, in2 = atEnd2 || in[1][0] == last;
  if (in1 && in2)
    edge = atEnd2 && !atEnd1 ? ug[1] : ug[0];
  else if (in1)
    edge = ug[0];
  else if (in2)
    edge = ug[1];
  return edge != nullptr;
}

// Appends to loop 1 the new edge that leaves its end, then the edges of loop 2, then the new edge
// that leads back to the start of loop 1. The checks that can refuse come first, while both loops
// are still untouched.
bool KelM2TuvUGData::InsertUGEdgesInFace() {
  constexpr const char* name = "KelM2TuvUGData::InsertUGEdgesInFace";
  TraceOpen(name);
  if (!_ugLoop1 || !_ugLoop2) return TraceClose(name, _face, false);
  short side1 = 0, side2 = 0;
  if (!_ugEdge1 || !_ugEdge2 || !ComputeUGEdgeSide(_ugEdge1, _geomData1, side1) ||
      !ComputeUGEdgeSide(_ugEdge2, _geomData2, side2))
    return TraceClose(name, _ugLoop1, false);
  KelM2TuvEdge* afterLoop1 = nullptr;
  KelM2TuvEdge* afterLoop2 = nullptr;
  GetUGEdgeConnectedWithLoopEnd(_ugLoop1, afterLoop1);
  GetUGEdgeConnectedWithLoopEnd(_ugLoop2, afterLoop2);
  // One new edge cannot follow both loops, as the other would then be missing from the merged
  // loop.
  if (afterLoop1 && afterLoop1 == afterLoop2) return TraceClose(name, _ugLoop1, false);
  auto sideOf = [&](const KelM2TuvEdge* edge) { return edge == _ugEdge1 ? side1 : side2; };

  // Set before the first edge is added, so that a later failure in Run fails the face and does not
  // return false on a half-merged loop.
  _loopsMerging = true;
  if (afterLoop1) _ugLoop1->AddEdge(afterLoop1, sideOf(afterLoop1));
  const int n2 = _ugLoop2->GetNbEdges();
  for (int i = 1; i <= n2; ++i) {
    KelM2TuvEdge* edge = _ugLoop2->GetMED_ind(i);
    // Loop 2 leaves the face: its edges are loop 1's from now on, never loop 2's as well.
    if (edge) RemoveIncidentLoop(edge, _ugLoop2);
    // The edge keeps the side it had in loop 2, so its walking direction is carried over
    // unchanged.
    _ugLoop1->AddEdge(edge, _ugLoop2->GetMEDside_ind(i));
  }
  if (afterLoop2) _ugLoop1->AddEdge(afterLoop2, sideOf(afterLoop2));
  // The merged loop is the outer loop.
  _ugLoop1->SetIsInternal(0);

  constexpr const char* trigo = "KelM2TuvUGData::InsertUGEdgesInFace,IsLoopTrigoOnSurface";
  if (_traceFlag && _face) _face->OutObjectLevelNoDataFMT("%s {\n", trigo);
  if (!_ugLoop1->IsLoopTrigoOnSurfacePublic()) {
    _ugLoop1->InvertPublic();
    if (KelM2TuvVars::KelM2TuvExoticLoops >= 1) {
      // Inverting the loop turns each start into an end. Swapping the extremities makes the pairs
      // follow, so that RelinkUG_all_VED still finds a start in extremity 1 and an end in
      // extremity 2.
      if (_geomData1 && _geomData1->GetPair()) _geomData1->GetPair()->Swap();
      if (_geomData2 && _geomData2->GetPair()) _geomData2->GetPair()->Swap();
    }
  }
  if (_traceFlag && _face) _face->OutObjectLevelNoDataFMT("%s }\n", trigo);

  KEL_NULLTRAP(_face);
  if (_traceFlag) {
    KelUnicodeString text("KelM2TuvUGData::InsertUGEdgesInFace suppress ");
    _ugLoop2->TraceThis(text, nullptr, "\n");
    _face->OutObjectLevelNoData(text);
  }
  // Out of the face's list; the loop itself is its M loop's.
  if (KelM2TuvObjects* loops = _face->GetLoops()) {
    loops->RemoveValue(_ugLoop2);
    // Indices are positions counted from 1, so the loops behind the removed one have to be
    // renumbered.
    for (int i = 1; i <= loops->Size(); ++i) _face->GetLoop(i)->SetIndex(i);
  }
  return TraceClose(name, _ugLoop1, true);
}

// Chains the v-edges in the order end of loop 1, edge 2, loop 2, edge 1, start of loop 1. It must
// run after InsertUGEdgesInFace, because sides and first and last v-edges are read through the
// merged loop.
bool KelM2TuvUGData::RelinkUG_all_VED() {
  constexpr const char* name = "KelM2TuvUGData::RelinkUG_all_VED";
  TraceOpen(name);
  if (!_ugEdge1 || !_ugEdge2 || !_ugLoop1 || !_geomData1 || !_geomData2 || !_geomData1->GetPair() ||
      !_geomData2->GetPair())
    return TraceClose(name, _ugLoop1, false);
  _ugEdge1->Relink_VEDs_in_MFA(_face);
  _ugEdge2->Relink_VEDs_in_MFA(_face);
  KelM2TuvVEdge* a1 = nullptr;  // start of loop 1
  KelM2TuvVEdge* a2 = nullptr;  // end of loop 2
  KelM2TuvVEdge* b1 = nullptr;  // start of loop 2
  KelM2TuvVEdge* b2 = nullptr;  // end of loop 1
  // Each pair holds one extremity of each old loop, so the closing junction of a loop takes one
  // v-edge from each pair: a1 with b2, and b1 with a2.
  _geomData1->GetPair()->GetVEdges(a1, a2);
  _geomData2->GetPair()->GetVEdges(b1, b2);
  if (!a1 || !a2 || !b1 || !b2 || _ugEdge1->GetVEdgesSize() == 0 || _ugEdge2->GetVEdgesSize() == 0)
    return TraceClose(name, _ugLoop1, false);
  // Each old loop closed itself across the seam: those junctions open.
  if (!UnlinkUG_VED1_VED2(a1, b2, _ugLoop1) || !UnlinkUG_VED1_VED2(b1, a2, _ugLoop1))
    return TraceClose(name, _ugLoop1, false);
  // When a new edge has a single v-edge, first and last are the same one, which then receives a
  // link at both of its ends.
  KelM2TuvVEdge* f1 = _ugEdge1->First(_ugLoop1);
  KelM2TuvVEdge* l1 = _ugEdge1->Last(_ugLoop1);
  KelM2TuvVEdge* f2 = _ugEdge2->First(_ugLoop1);
  KelM2TuvVEdge* l2 = _ugEdge2->Last(_ugLoop1);
  const bool relinked = RelinkUG_VED1_VED2(f2, b2, _ugLoop1) && RelinkUG_VED1_VED2(b1, l2, _ugLoop1) &&
                        RelinkUG_VED1_VED2(f1, a2, _ugLoop1) && RelinkUG_VED1_VED2(a1, l1, _ugLoop1);
  return TraceClose(name, _ugLoop1, relinked);
}

// Opens the junction between v, the start of an old loop, and w, its end. Each must name the other
// as a neighbour on this face, otherwise nothing is changed and the answer is false.
bool KelM2TuvUGData::UnlinkUG_VED1_VED2(KelM2TuvVEdge* v, KelM2TuvVEdge* w, KelM2TuvLoop* loop) {
  if (!v || !w || !loop) return false;
  KelM2TuvFace* face = _face;
  KelM2TuvVEdge* vPrev = v->GetChainPrev(face);
  KelM2TuvVEdge* vNext = v->GetChainNext(face);
  KelM2TuvVEdge* wPrev = w->GetChainPrev(face);
  KelM2TuvVEdge* wNext = w->GetChainNext(face);
  if ((vPrev != w && vNext != w) || (wPrev != v && wNext != v)) return false;
  auto resetPrev = [face](KelM2TuvVEdge* x) {
    if (x->GetChainPrev(face)) x->ResetChainPrev(face);
  };
  auto resetNext = [face](KelM2TuvVEdge* x) {
    if (x->GetChainNext(face)) x->ResetChainNext(face);
  };
  // Here both neighbours of a v-edge are the same one, so the links alone cannot tell the closing
  // junction from the inner one.
  if (vPrev == vNext && wPrev == wNext) {
    // A chain of two v-edges (or of one) closed on itself.
    KelM2TuvEdge* edge = v->GetMEdge();
    // Both v-edges belong to one edge: the link from the first to the second is inside the edge
    // and stays, and only the one from the second back to the first opens.
    if (edge && edge == w->GetMEdge() && edge->GetVEdgesSize() == 2) {
      auto* first = static_cast<KelM2TuvVEdge*>((*edge->GetVEdges())[1]);
      auto* last = static_cast<KelM2TuvVEdge*>((*edge->GetVEdges())[2]);
      if (!first || !last) return false;
      resetPrev(first);
      resetNext(last);
      return true;
    }
    const int s1 = loop->GetMEDside_med(v->GetMEdge());
    const int s2 = loop->GetMEDside_med(w->GetMEdge());
    // Chain links follow the edge's own direction. On side +1 the start of the loop is reached
    // through the previous link, on side -1 through the next one, and the reverse holds for the
    // end. A lone v-edge on side +1 loses both links here.
    if (s1 > 0) resetPrev(v); else resetNext(v);
    if (s2 > 0) resetNext(w); else resetPrev(w);
    return true;
  }
  if (vPrev == w && wNext == v) {
    resetPrev(v);
    resetNext(w);
    return true;
  }
  if (vNext == w && wPrev == v) {
    resetNext(v);
    resetPrev(w);
    return true;
  }
  return false;
}

bool KelM2TuvUGData::RelinkUG_VED1_VED2(KelM2TuvVEdge* v, KelM2TuvVEdge* w, KelM2TuvLoop* loop) {
  KelM2TuvEdge* mv = v ? v->GetMEdge() : nullptr;
  KelM2TuvEdge* mw = w ? w->GetMEdge() : nullptr;
  const int n = loop ? loop->GetNbEdges() : 0;
  if (!loop || !mv || !mw || n == 0) return false;
  // The edge just before MV in the loop's direction decides which v-edge comes first.
  const bool forwards = loop->GetOriLoop() >= 1;
  auto walked = [&](int i) { return loop->GetMED_ind(forwards ? i : n - i + 1); };
  // Starting from the last walked edge closes the circle: for the first edge of the loop, the
  // predecessor is the edge that ends it.
  KelM2TuvEdge* before = walked(n);
  bool wFirst = false;
  for (int i = 1; i <= n; ++i) {
    KelM2TuvEdge* edge = walked(i);
    if (edge == mv) {
      wFirst = before == mw;
      break;
    }
    before = edge;
  }
  KelM2TuvVEdge* x = wFirst ? v : w;  // after
  KelM2TuvVEdge* y = wFirst ? w : v;  // before
  KelM2TuvEdge* mx = x->GetMEdge();
  KelM2TuvEdge* my = y->GetMEdge();
  // On side +1 the predecessor in the loop is also the previous one in the chain; on side -1 it is
  // the next one. The link is then written on the other v-edge too, as UnlinkUG_VED1_VED2 expects
  // both directions.
  if (loop->GetMEDside_med(mx) == 1)
    x->SetChainPrev(y, _face);
  else
    x->SetChainNext(y, _face);
  if (loop->GetMEDside_med(my) == 1)
    y->SetChainNext(x, _face);
  else
    y->SetChainPrev(x, _face);
  return true;
}

bool KelM2TuvUGData::UGData_CheckLOO() {
  constexpr const char* name = "KelM2TuvUGData::UGData_CheckLOO";
  KelM2TuvEngine* engine = _face ? _face->GetEngine() : nullptr;
  if (!_ugLoop1 || !engine) return false;
  TraceOpen(name);
  const double tol2 = _face->GetContext().resolutionSquare;
  // Both checks run even when the first fails, since their results are combined only afterwards.
  const bool linked = _ugLoop1->CheckAndUpdateEdgesLinksThroughPoints(tol2) != 0;
  const bool oriented = _ugLoop1->Check_VEDORI_ThroughPoints(tol2) != 0;
  return TraceClose(name, _ugLoop1, linked && oriented);
}

bool KelM2TuvUGData::MergeUGEdgesOnSeam() {
  if (!_ugEdge1 || !_ugEdge2) return false;
  // The merger takes one v-edge from each side, so edges cut into several v-edges are refused
  // before anything is touched.
  if (_ugEdge1->GetVEdgesSize() != 1 || _ugEdge2->GetVEdgesSize() != 1) {
    if (_face) _face->ErrObjectLevel("%s", "KelM2TuvUGGeomData::MergeUGEdgesOnSeam : several vedges to merge NYI\n");
    return false;
  }
  KelM2TuvEngine* engine = _ugEdge1->GetEngine();
  KEL_NULLTRAP(engine);
  KEL_NULLTRAP(_face);
  auto* keep = static_cast<KelM2TuvVEdge*>((*_ugEdge1->GetVEdges())[1]);
  auto* merge = static_cast<KelM2TuvVEdge*>((*_ugEdge2->GetVEdges())[1]);
  KelM2TuvMerger merger(engine);
  const bool merged = merger.MergeVEdgesIn(_face, keep, merge);
  // These two services are requested for the engine only once the merge has succeeded; their
  // results are not needed here.
  if (merged) {
    KelM2TuvEngineServices::Get().GetOrMakeCellMerger(engine);
    KelM2TuvEngineServices::Get().GetOrMakeHiddenSeamManager(engine);
  }
  return merged;
}

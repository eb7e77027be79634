// The two loops of a two-loop face brought into their normal form around their seam crossings,
// and the two p-lines along the sides of the seam that will join them.
#include <cmath>

#include "CROGEOTOO.h"
#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGevOutput.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelUnicodeString.h"

namespace {

constexpr const char* Convert = "KelM2TuvUGData::ConvertUGLoopsOnSpec";

// Positions count from 1 up to the number of v-edges, and the edge must not be null.
KelM2TuvVEdge* VEdgeOf(KelM2TuvEdge* edge, int position) {
  return static_cast<KelM2TuvVEdge*>((*edge->GetVEdges())[position]);
}

// The loop's M edges with the v-edges of each and their sides, at trace level.
void TraceLoop(const KelM2TuvUGData& ug, KelM2TuvLoop* loop) {
  if (!ug.GetTraceFlag() || !ug.GetFace() || !loop) return;
  KelUnicodeString text("(list) \t");
  loop->TraceThis(text, nullptr, "\n");
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    KelM2TuvEdge* edge = loop->GetMED_ind(i);
    text.Append("+--- ");
    if (edge) edge->TraceThis(text, nullptr, nullptr);
    text.Append(loop->GetMEDside_ind(i) < 0 ? "(-1)\n" : "(+1)\n");
    for (int k = 1; edge && k <= edge->GetVEdgesSize(); ++k) VEdgeOf(edge, k)->TraceThis(text, "     ", "\n");
  }
  ug.GetFace()->OutObjectLevelNoData(text);
}

void TracePair(const KelM2TuvUGData& ug, const KelM2TuvExtremityPair& pair) {
  if (ug.GetTraceFlag()) pair.Trace();
}

}  // namespace

void KelM2TuvUGData::DumpUGConfig() const {
  if (!_traceFlag || !_face) return;
  _face->OutObjectLevelNoData("KelM2TuvUGData::DumpUGConfig\n");
  TraceLoop(*this, _ugLoop1);
  TraceLoop(*this, _ugLoop2);
  KelM2TuvSurface* surface = _face->GetM2TuvSurface();
  KelM2TuvPatchService* service = surface ? surface->GetPatchService() : nullptr;
  KelUnicodeString text;
  // Patch indices start at 0, unlike those of edges and loops: a surface of 2 by 3 patches is read
  // from 0 to 5. Without a patch service the loop does not run.
  for (int k = 0; service && k < _face->NBU() * _face->NBV(); ++k) {
    KelM2TuvPatch* patch = service->GetPatchFromIndex(k);
    if (!patch) continue;
    KelM2TuvPatchParam low, high;
    patch->GetPPMin(low);
    patch->GetPPMax(high);
    text.AppendPrintf("patch %d", k);
    low.AddStrParam(text, " SpMin", nullptr);
    high.AddStrParam(text, " SpMax", "\n");
  }
  _face->OutObjectLevelNoData(text);
}

// Finds where each loop crosses the seam, rotates its list to begin there, orders its pair as
// start then end, and makes the two loops run in compatible directions. Each step relies on the
// one before, and the result is the two geometric data from which the p-lines are drawn.
bool KelM2TuvUGData::ConvertUGLoopsOnSpec() {
  TraceOpen(Convert);
  if (!_ugLoop1 || !_ugLoop2) return TraceClose(Convert, _face, false);
  KelM2TuvExtremityPair pair1(_ugLoop1), pair2(_ugLoop2);
  auto fail = [&](const char* error) {
    KelM2TuvObject::ErrStr("%s : %s : error\n", Convert, error);
    return TraceClose(Convert, _face, false);
  };
  TraceLoop(*this, _ugLoop1);
  TraceLoop(*this, _ugLoop2);

  if (!GetUGLoopCrossingSeamExtremities(_ugLoop1, pair1) || !GetUGLoopCrossingSeamExtremities(_ugLoop2, pair2))
    return fail("at_least_one_loop_not_crossing_seam");

  KelM2TuvEdge* start1 = nullptr;
  KelM2TuvEdge* start2 = nullptr;
  // CheckUGLoopListOrder answers false only when it has found an edge to start from, so the
  // rotation gets a non-null edge.
  const bool rotate1 = !CheckUGLoopListOrder(_ugLoop1, pair1, start1);
  if (rotate1 && !TranslateUGLoopListOrder(_ugLoop1, start1)) return fail("translation_failure_for_loop1");
  const bool rotate2 = !CheckUGLoopListOrder(_ugLoop2, pair2, start2);
  if (rotate2 && !TranslateUGLoopListOrder(_ugLoop2, start2)) return fail("translation_failure_for_loop2");
  // A rotated list is checked again, because TranslateUGLoopListOrder does not itself verify that
  // the loop now begins at the crossing.
  if ((rotate1 && !CheckUGLoopListOrder(_ugLoop1, pair1, start1)) ||
      (rotate2 && !CheckUGLoopListOrder(_ugLoop2, pair2, start2)))
    return fail("check_KO_after_translation");

  // This has to follow the rotation: the start of the loop is read from its first edge.
  if (!SyncExtWithUGLoopOrientedExt(_ugLoop1, pair1) || !SyncExtWithUGLoopOrientedExt(_ugLoop2, pair2))
    return fail("sync_KO");

  bool invert = false;
  if (!CheckUGLoopsOrient(pair1, pair2, invert)) {
    // Loop 2 runs the way loop 1 does: once inverted it must fit.
    _ugLoop2->InvertPublic();
    // The first pair of loop 2 describes its former direction, so the crossing is searched and
    // ordered again on the inverted loop. If the loops still do not fit, no further inversion is
    // tried.
    KelM2TuvExtremityPair again(_ugLoop2);
    if (!GetUGLoopCrossingSeamExtremities(_ugLoop2, again) || !SyncExtWithUGLoopOrientedExt(_ugLoop2, again) ||
        !CheckUGLoopsOrient(pair1, again, invert))
      return fail("loop2_invert_1_KO");
    if (!AllocAndSetUGGeomData(pair1, again)) return fail("alloc_KO_for_geom_data");
    return TraceClose(Convert, _face, true);
  }
  if (!AllocAndSetUGGeomData(pair1, pair2)) return fail("alloc_KO_for_geom_data");
  return TraceClose(Convert, _face, true);
}

// Walks the junctions of the loop and stops at the first one that lies across the seam, leaving
// its two extremities in the pair. Their order is not yet that of start and end:
// SyncExtWithUGLoopOrientedExt settles it.
bool KelM2TuvUGData::GetUGLoopCrossingSeamExtremities(KelM2TuvLoop* loop, KelM2TuvExtremityPair& pair) {
  constexpr const char* name = "KelM2TuvUGData::GetUGLoopCrossingSeamExtremities";
  TraceOpen(name);
  const int n = loop ? loop->GetNbEdges() : 0;
  if (!loop || !loop->GetEdges() || n == 0) return TraceClose(name, loop, false);
  bool found = false;
  if (n == 1) {
    // One edge: its v-edges in the loop's direction, from the junction where the edge closes.
    KelM2TuvEdge* edge = loop->GetMED_ind(1);
    const int m = edge ? edge->GetVEdgesSize() : 0;
    const bool forwards = loop->GetMEDside_med(edge) >= 1;
    auto walked = [&](int j) { return VEdgeOf(edge, forwards ? j : m - j + 1); };
    // With three v-edges walked forwards, the junctions tested are 3-1, 1-2 and 2-3. With a single
    // v-edge, it is tested against itself, which is where a closed edge meets its own start.
    for (int j = 1; j <= m && !found; ++j)
      found = CROGEOTOO::AreAcrossSeamDegenOnFace(walked(j == 1 ? m : j - 1), walked(j), _face, nullptr, &pair,
                                                  nullptr);
  } else {
    // Several edges: the junctions between them in the loop's direction, from the closing one.
    const bool forwards = loop->GetOriLoop() >= 1;
    auto walked = [&](int i) { return loop->GetMED_ind(forwards ? i : n - i + 1); };
    // The closing junction comes first, so a list that already begins at the seam is recognised at
    // once: with four edges walked forwards the order is 4-1, 1-2, 2-3, 3-4.
    for (int i = 1; i <= n && !found; ++i) {
      KelM2TuvEdge* previous = walked(i == 1 ? n : i - 1);
      KelM2TuvEdge* current = walked(i);
      // An edge without v-edges has no end to compare, so the junctions on both of its sides are
      // passed over.
      if (!previous || !current || previous->GetVEdgesSize() == 0 || current->GetVEdgesSize() == 0) continue;
      KelM2TuvVEdge* last = previous->Last(loop);
      KelM2TuvVEdge* first = current->First(loop);
      // The two v-edges are given in the current edge's own direction, so on side -1 they are
      // exchanged. Extremity 1 may therefore be the end of the loop.
      found = loop->GetMEDside_med(current) == 1
                  ? CROGEOTOO::AreAcrossSeamDegenOnFace(last, first, _face, nullptr, &pair, nullptr)
                  : CROGEOTOO::AreAcrossSeamDegenOnFace(first, last, _face, nullptr, &pair, nullptr);
    }
  }
  TracePair(*this, pair);
  return TraceClose(name, loop, found);
}

// Tells whether the first walked edge starts at the seam crossing. False comes with the edge to
// rotate to; true means that no rotation is to be made, which includes a loop that cannot be
// examined.
bool KelM2TuvUGData::CheckUGLoopListOrder(KelM2TuvLoop* loop, const KelM2TuvExtremityPair& pair,
                                          KelM2TuvEdge*& start) {
  constexpr const char* name = "KelM2TuvUGData::CheckUGLoopListOrder";
  start = nullptr;
  const bool withEngine = _face && _face->GetEngine();
  KelM2TuvEdge* first = FirstEdge(loop);
  if (!withEngine || !loop || !loop->GetEdges() || !first) return true;
  TraceOpen(name);
  KelM2TuvPatchParam crossing, other;
  // The comparison is made on a point in space, taken from extremity 1, and not on surface
  // parameters, which differ from one side of the seam to the other.
  pair.GetPatchParams(crossing, other);
  KelMathPoint p;
  crossing.GetPoint(p);
  const double tol2 = _face->GetContext().resolutionSquare;
  auto startsAt = [&](KelM2TuvEdge* edge) {
    // The start is read in the loop's direction, so an edge that is not in the loop is rejected
    // before its ends are asked for.
    if (!edge || edge->GetVEdgesSize() == 0 || !loop->Contains_med(edge)) return false;
    KelM2TuvVEdge* v0 = nullptr;
    KelM2TuvVEdge* v1 = nullptr;
    KelMathPoint from, to;
    edge->GetOrientedEndsMPT(loop, v0, from, v1, to);
    return from.SquareDistanceTo(p) < tol2;
  };
  if (startsAt(first)) return TraceClose(name, loop, true);
  KelM2TuvEdge* edge1 = nullptr;
  KelM2TuvEdge* edge2 = nullptr;
  pair.GetEdges(edge1, edge2);
  // Only the two edges that meet at the crossing can be the new start, so the rest of the loop is
  // not searched.
  for (KelM2TuvEdge* edge : {edge1, edge2})
    if (startsAt(edge)) {
      start = edge;
      return TraceClose(name, loop, false);
    }
  return TraceClose(name, loop, true);
}

bool KelM2TuvUGData::TranslateUGLoopListOrder(KelM2TuvLoop* loop, KelM2TuvEdge* start) {
  constexpr const char* name = "KelM2TuvUGData::TranslateUGLoopListOrder";
  TraceOpen(name);
  if (!loop || !loop->GetEdges() || !start) return TraceClose(name, loop, false);
  // Contains_med gives the position in the list, counted from 1, or 0 when the edge is not there.
  // Position 1 needs no rotation.
  const int position = loop->Contains_med(start);
  if (position == 0) return TraceClose(name, loop, false);
  if (position != 1) loop->TranslateEdgesListFrom(position);
  return TraceClose(name, loop, true);
}

// A loop of one v-edge starts and ends on it: both extremities name it, and only their
// parameters tell the loop's start from its end.
bool KelM2TuvUGData::SyncExtWithUGLoopOrientedExt(KelM2TuvLoop* loop, KelM2TuvExtremityPair& pair) {
  // Makes extremity 1 of the pair the start of the loop and extremity 2 its end, the order on
  // which CheckUGLoopsOrient and AllocAndSetUGGeomData rely. A pair that does not name the start
  // v-edge is refused unchanged.
  constexpr const char* name = "KelM2TuvUGData::SyncExtWithUGLoopOrientedExt";
  TraceOpen(name);
  KelM2TuvEdge* first = FirstEdge(loop);
  if (!loop || !loop->GetEdges() || !first || first->GetVEdgesSize() == 0) return TraceClose(name, loop, false);
  KelM2TuvVEdge* startVEdge = nullptr;
  KelM2TuvVEdge* endVEdge = nullptr;
  KelM2TuvPatchParam startPP, endPP;
  KelM2TuvPatch* startPatch = nullptr;
  KelM2TuvPatch* endPatch = nullptr;
  first->GetOrientedEndsPAT(loop, startVEdge, startPP, startPatch, endVEdge, endPP, endPatch);
  KelM2TuvVEdge* v1 = nullptr;
  KelM2TuvVEdge* v2 = nullptr;
  pair.GetVEdges(v1, v2);
  bool ok = false;
  if (startVEdge && v1 == startVEdge && v2 == startVEdge) {
    KelM2TuvPatchParam pp1, pp2;
    pair.GetPatchParams(pp1, pp2);
    // Parameters not yet computed cannot be compared, so in the single v-edge case the order stays
    // undecided and the answer is false.
    const bool known = startPatch && startPP.IsComputed() && pp1.IsComputed() && pp2.IsComputed();
    if (known && startPP == pp1) {
      ok = true;
    } else if (known && startPP == pp2) {
      pair.Swap();
      ok = true;
    }
  } else if (startVEdge && v1 == startVEdge) {
    ok = true;
  } else if (startVEdge && v2 == startVEdge) {
    // The pair was found as end then start, as happens when the junction was tested on an edge of
    // side -1.
    pair.Swap();
    ok = true;
  }
  TracePair(*this, pair);
  return TraceClose(name, loop, ok);
}

// The start of loop 1 and the end of loop 2 lie along the same side of the seam.
bool KelM2TuvUGData::CheckUGLoopsOrient(const KelM2TuvExtremityPair& pair1, const KelM2TuvExtremityPair& pair2,
                                        bool& invert) {
  constexpr const char* name = "KelM2TuvUGData::CheckUGLoopsOrient";
  TraceOpen(name);
  invert = false;
  KelM2TuvPatchParam start1, end1, start2, end2;
  pair1.GetPatchParams(start1, end1);
  pair2.GetPatchParams(start2, end2);
  // The first position comes from the start of loop 1, the second from the end of loop 2; both
  // pairs must have been ordered beforehand, or the wrong ends would be compared.
  const KelM2TuvPatchPosition a = start1.GetPosition(), b = end2.GetPosition();
  // Equal position words pass once the same-side test has succeeded. Positions with different
  // words must in addition have a common side of at most 3: a value of 4 is refused, a value of 3
  // accepted.
  if (!KelM2TuvPatchPosition::AreOnSameSide(a, b) ||
      (a.GetWord() != b.GetWord() && KelM2TuvPatchPosition::GetCommonSide(a, b) > 3)) {
    invert = true;
    return TraceClose(name, _face, false);
  }
  return TraceClose(name, _face, true);
}

// Regroups the extremities by side of the seam instead of by loop, since each new edge joins the
// end of one loop to the start of the other.
bool KelM2TuvUGData::AllocAndSetUGGeomData(const KelM2TuvExtremityPair& pair1, const KelM2TuvExtremityPair& pair2) {
  constexpr const char* name = "KelM2TuvUGData::AllocAndSetUGGeomData";
  TraceOpen(name);
  // Data of an earlier call is deleted first. If the patch test below refuses, both pointers stay
  // null and CreateUGPLinesBetweenUGLoops stops on them.
  DeleteGeomData();
  // a: the start of loop 1 and the end of loop 2; b: the start of loop 2 and the end of loop 1.
  KelM2TuvExtremityPair a(pair1), b(pair2);
  // With pair1 = (S1, E1) and pair2 = (S2, E2), exchanging the second extremities gives a = (S1,
  // E2) and b = (S2, E1). The work is done on copies, so the caller's pairs keep their order.
  a.SwapExtremityWith(2, b);
  // The loops are set again to match the exchanged extremities; ComputeUGEdgeSide later reads each
  // end through the loop named here.
  a.SetLoops(_ugLoop1, _ugLoop2);
  b.SetLoops(_ugLoop2, _ugLoop1);
  TracePair(*this, a);
  TracePair(*this, b);
  if (KelM2TuvVars::KelM2TuvExoticLoops >= 1) {
    KelM2TuvPatchParam a1, a2, b1, b2;
    a.GetPatchParams(a1, a2);
    b.GetPatchParams(b1, b2);
    // A p-line is drawn on one patch, so both ends of a side must share it. CreateUGPLine makes
    // the same demand when this test is not active.
    if (!a1.GetPatch() || a1.GetPatch() != a2.GetPatch() || !b1.GetPatch() || b1.GetPatch() != b2.GetPatch()) {
      KelGevOutput::GetOut() << "KelM2TuvUGData::AllocAndSetUGGeomData: PP not on same patch";
      return TraceClose(name, _face, false);
    }
  }
  _geomData1 = new KelM2TuvUGGeomData(_face, a, _traceFlag);
  _geomData2 = new KelM2TuvUGGeomData(_face, b, _traceFlag);
  return TraceClose(name, _face, _geomData1 && _geomData2);
}

// Draws the p-line of each side and accepts them only as a couple: if they do not fit together,
// both are given up.
bool KelM2TuvUGData::CreateUGPLinesBetweenUGLoops() {
  constexpr const char* name = "KelM2TuvUGData::CreateUGPLinesBetweenUGLoops";
  TraceOpen(name);
  if (!_geomData1 || !_geomData2) return TraceClose(name, _face, false);
  KEL_NULLTRAP(_face);
  KelGeoFactory* factory = _face->GetFactory();
  if (!_geomData1->CreateUGPLine(factory) || !_geomData2->CreateUGPLine(factory))
    return TraceClose(name, _face, false);
  if (!CheckUGPLines(_geomData1->GetPLine(), _geomData2->GetPLine())) {
    // Nothing else holds them yet: out of the factory, and out of the geometric data at once.
    for (KelM2TuvUGGeomData* data : {_geomData1, _geomData2}) {
      // Removal and forgetting go together, so that the geometric data does not keep a pointer to
      // a p-line its factory has dropped.
      if (KelPLine* pline = data->GetPLine()) factory->Remove(pline);
      data->ForgetPLine();
    }
    return TraceClose(name, _face, false);
  }
  return TraceClose(name, _face, true);
}

bool KelM2TuvUGGeomData::CreateUGPLine(KelGeoFactory* factory) {
  if (!factory) return false;
  // The constructor found that the patch cannot join the two parameters, so no drawing is
  // attempted.
  if (_degenerated) {
    if (_traceFlag && _face) _face->OutObjectLevelNoData("KelM2TuvUGGeomData::CreateUGPLine : sp degenerated.\n");
    return false;
  }
  KelM2TuvPatchParam first, second;
  _pair->GetPatchParams(first, second);
  KelM2TuvPatch* patch = first.GetPatch();
  if (!patch || patch != second.GetPatch()) {
    KelM2TuvObject::ErrStr("KelM2TuvUGGeomData::CreateUGPLine : several surfaces NYI.\n");
    return false;
  }
  if (_traceFlag && _face) {
    KelM2TuvPatchParam low, high;
    patch->GetPPMin(low);
    patch->GetPPMax(high);
    KelUnicodeString text("KelM2TuvUGGeomData::CreateUGPLine : patch");
    low.AddStrParam(text, " SP1", nullptr);
    high.AddStrParam(text, " SP2", "\n");
    first.AddStrParam(text, " SP1", nullptr);
    second.AddStrParam(text, " SP2", "\n");
    _face->OutObjectLevelNoData(text);
  }
  KelPLine* pline = nullptr;
  // An error raised while drawing is thrown on to the caller, whereas a drawing that ends without
  // a p-line gives false. The member is set only after the error test.
  if (KelError* error =
          GevTkCompatCtx([&] { pline = KelM2TuvPatchUtility::CreatePLineBetween(patch, first, second, 0); }))
    throw error;
  _pline = pline;
  return _pline != nullptr;
}

namespace {

// 1: iso-parametric in U (its U does not change), 2: in V, 0: neither.
int IsoKind(const KelPLine* pline, double tolerance) {
  // Only the end points are compared, which is enough for a straight p-line. From (0.5, 0) to
  // (0.5, 2) U does not change and the answer is 1; from (0, 0) to (1, 1) both change and it is 0.
  // U is tested first, so a p-line shorter than the tolerance in both counts as 1.
  const KelSurParam& a = pline->GetStartSurParam();
  const KelSurParam& b = pline->GetEndSurParam();
  if (std::fabs(a.GetParamU() - b.GetParamU()) < tolerance) return 1;
  if (std::fabs(a.GetParamV() - b.GetParamV()) < tolerance) return 2;
  return 0;
}

}  // namespace

// Accepts two p-lines that run along the same kind of iso-parameter and coincide in space, which
// is what lets MergeUGEdgesOnSeam treat their edges as one seam.
bool KelM2TuvUGData::CheckUGPLines(KelPLine* pline1, KelPLine* pline2) {
  constexpr const char* name = "KelM2TuvUGData::CheckUGPLines";
  if (!_face || !_face->GetEngine()) return false;
  const KelM2TuvTransferContext& context = _face->GetContext();
  TraceOpen(name);
  if (!pline1 || !pline2) {
    KelM2TuvObject::ErrStr("%s undefined_pline : error\n", name);
    return TraceClose(name, _face, false);
  }
  // Here the plain resolution is used, not its square, because parameter differences are compared
  // and not squared distances.
  const double tolerance = context.resolution;
  const int kind = IsoKind(pline1, tolerance);
  // One p-line along U and one along V are refused just like a slanted one.
  if (kind == 0 || kind != IsoKind(pline2, tolerance)) {
    KelM2TuvObject::ErrStr("%s plines_not_isoparametric : error\n", name);
    return TraceClose(name, _face, false);
  }
  // The two sides of one seam lie on each other in space.
  if (!KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine(context, pline1, pline2, tolerance)) {
    KelM2TuvObject::ErrStr("%s plines_not_confused : error\n", name);
    return TraceClose(name, _face, false);
  }
  return TraceClose(name, _face, true);
}

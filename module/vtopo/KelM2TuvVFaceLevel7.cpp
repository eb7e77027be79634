// The level-7 sequence of a virtual face: the neighbours' couples cut, the border v-edges,
// the host cells.
#include <cmath>

#include "GevTkCompatCtx.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelMathDebug.h"
#include "KelSurParam.h"
#include "KelTolerance.h"

namespace {

// The place of the parameter along the side as ratios from the side's first end; false for
// a side of no extent, along which nothing can be placed.
bool RatiosAlongSide(KelM2TuvPatch* patch, int side, const KelSurParam& p, double& ratioU, double& ratioV) {
  // Sides 0 and 2 run along u, 1 and 3 along v. On a side from u = 2 to u = 10, a parameter at u =
  // 4 gives ratioU = 2 / 8 = 0.25 and ratioV = 0. The extent keeps its sign, so a side running
  // downwards also gives ratios from its first end.
  KelM2TuvPatchParam e1, e2;
  KelM2TuvPatchUtility::GetSideEnds(patch, side, e1, e2);
  const KelSurParam& a = e1.GetSurParamRaw();
  const KelSurParam& b = e2.GetSurParamRaw();
  const bool alongU = side == 0 || side == 2;
  const double extent = alongU ? b.GetParamU() - a.GetParamU() : b.GetParamV() - a.GetParamV();
  // Tested before the division; the ratios are left untouched on false.
  if (std::fabs(extent) <= KelGetDefaultTolerance().GetParametricEpsilon()) return false;
  ratioU = alongU ? (p.GetParamU() - a.GetParamU()) / extent : 0.0;
  ratioV = alongU ? 0.0 : (p.GetParamV() - a.GetParamV()) / extent;
  return true;
}

}  // namespace

// The point offered to the neighbour lies on its side s', which is all that is known of its
// position there; the borders find the couple to cut by the parameter alone.
void KelM2TuvVFace::SplitAdjacentCouples() {
  // Carries each extra parameter of this patch over to the neighbours on its sides, as a ratio
  // along the shared side that is turned into the neighbour's own parameters.
  for (int k = 1; k <= _extraPatchParams.Size(); ++k) {
    const KelM2TuvPatchParam* extra = _extraPatchParams.Get(k);
    if (!extra || !_patch) continue;
    // The value 4 stands for no side and is filtered out below. A parameter on two sides is
    // offered to both neighbours.
    int sides[2] = {4, 4};
    extra->GetPosition().GetSides(sides[0], sides[1]);
    for (int s : sides) {
      KelM2TuvVFace* adjacent = GetAdjVFace(s);
      if (s < 0 || s > 3 || !adjacent || !adjacent->GetPatch()) continue;
      double ratioU = 0.0, ratioV = 0.0;
      if (!RatiosAlongSide(_patch, s, extra->GetSurParamRaw(), ratioU, ratioV)) continue;
      const int opposite = OppositePatchSide(s);
      KelM2TuvObjects borders;
      adjacent->GetBordersOnSide(opposite, borders);
      KelM2TuvPatchParam f1, f2;
      KelM2TuvPatchUtility::GetSideEnds(adjacent->GetPatch(), opposite, f1, f2);
      KelSurParam q;
      // The neighbour's ends go in second first, while the ratios were measured from the first end
      // of this side; the two orders belong together.
      q.SetParam(ratioU, ratioV, f2.GetSurParamRaw(), f1.GetSurParamRaw());
      const KelM2TuvPatchParam cut(q, adjacent->GetPatch(), opposite, 5);
      // Stops at the first border that takes the cut, so one point does not cut two borders of the
      // same neighbour.
      for (int b = 1; b <= borders.Size(); ++b)
        if (static_cast<KelM2TuvBorder*>(borders[b])->SplitCoupleAt(cut)) break;
    }
  }
}

// The closing trace line is written before the error is thrown again, so the trace stays balanced
// on failure.
void KelM2TuvVFace::MakeVEdges() {
  if (!_mface || !_contours) return;
  const bool framed = GetTraceLevelAtCreation() >= 3;
  if (framed) OutObjectLevel("::MakeVEdges {\n");
  KelError* error = GevTkCompatCtx([&] {
    for (int i = 1; i <= _contours->Size(); ++i)
      for (int side = 0; side < 4; ++side)
        static_cast<KelM2TuvVContour*>((*_contours)[i])->MakeVEdge(side, GetAdjVFace(side));
  });
  if (framed) OutObjectLevel("::MakeVEdges }\n");
  if (!error) return;
  if (IsErrTraceActive()) ErrObjectLevel("::MakeVEdges : catched error identifier = %d\n", error->GetId());
  KEL_THROW(error);
}

void KelM2TuvVFace::RunUntilSettled(int vedgeCount, const std::function<void(unsigned short& redo)>& run) {
  // Four v-edges allow 2 * 4 + 1 = 9 runs, and none allows one. If the last allowed run still asks
  // for another, the error is thrown instead of looping on.
  const int bound = 2 * (vedgeCount > 0 ? vedgeCount : 0) + 1;
  unsigned short redo = 0;
  for (int runs = 1;; ++runs) {
    if (runs > bound)
      KelM2TuvThrowError_InternalErrorMiscError(
          "KelM2TuvVFace::Make : the vertex building of the contour does not settle");
    // Cleared before each run, so that an old request does not count as a new one.
    redo = 0;
    run(redo);
    if (redo == 0) return;
  }
}

// Vertices are settled for all contours before any edge is made, and all edges are made before
// MakeFaces. An error in one stage skips those after it.
void KelM2TuvVFace::Make() {
  const bool framed = IsMethodTraceActive();
  if (framed) OutMethod1("::Make");
  KelError* error = GevTkCompatCtx([&] {
    for (int i = 1; _contours && i <= _contours->Size(); ++i) {
      auto* contour = static_cast<KelM2TuvVContour*>((*_contours)[i]);
      // Counted before the first run, so the bound stays fixed even if the runs change the list.
      const int count = contour->GetVEdges() ? contour->GetVEdges()->Size() : 0;
      RunUntilSettled(count, [contour](unsigned short& redo) { contour->MakeVertices(redo); });
    }
    for (int i = 1; _contours && i <= _contours->Size(); ++i)
      static_cast<KelM2TuvVContour*>((*_contours)[i])->MakeEdges();
    MakeFaces();
  });
  // The debug save runs even after a failure. If it fails too, its error replaces the first, which
  // is flushed because a single error can be thrown on.
  if (KelMathDebug::IsActive()) {
    if (KelError* failure = GevTkCompatCtx([&] { StreamObject("VFA_Make", M2TuvStream_save, 1); })) {
      if (error) error->Flush();
      error = failure;
    }
  }
  if (framed) OutMethod2("::Make");
  if (!error) return;
  if (GetTraceLevelAtCreation()) ErrObjectLevel("::Make : catched error identifier = %d : Throw\n", error->GetId());
  KEL_THROW(error);
}

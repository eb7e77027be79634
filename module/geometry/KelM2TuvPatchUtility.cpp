/*
 * Finds the corners of a patch from its surface's parameter limits and derives side p-lines and
 * distances in space from them. A line is normally refused when its ends compare equal; a side
 * that closes on itself without collapsing is the exception. The loop tests set chords against
 * distances to a middle point, since a closed side has a chord near zero yet a middle away from
 * its ends.
 */
#include "KelM2TuvPatchUtility.h"

#include "KelGeoFactory.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvThrowError.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelSurfaceClosure.h"

void KelM2TuvPatchUtility::GetSideEnds(KelM2TuvPatch* patch, int side, KelM2TuvPatchParam& first,
                                       KelM2TuvPatchParam& second) {
  // Tested before the null trap, so a code outside 0 to 3 returns quietly even with a null patch.
  if (side < 0 || side > 3) return;
  KEL_NULLTRAP(patch);
  KelSurface* surface = patch->GetSurface();
  KEL_NULLTRAP(surface);
  const KelSurLimits& limits = surface->GetLimits();
  const KelSurParam lowLow(limits.GetLowU(), limits.GetLowV()), highLow(limits.GetHighU(), limits.GetLowV());
  const KelSurParam highHigh(limits.GetHighU(), limits.GetHighV()), lowHigh(limits.GetLowU(), limits.GetHighV());
  // The digits in the names are the two sides that meet at the corner. With U and V from 0 to 1,
  // corner21 is (1, 1), where side 1 ends and side 2 starts.
  const KelM2TuvPatchParam corner03(lowLow, patch, 0, 3), corner01(highLow, patch, 0, 1);
  const KelM2TuvPatchParam corner21(highHigh, patch, 2, 1), corner23(lowHigh, patch, 2, 3);
  switch (side) {
    case 0: first = corner03; second = corner01; break;
    case 1: first = corner01; second = corner21; break;
    case 2: first = corner21; second = corner23; break;
    default: first = corner23; second = corner03; break;
  }
}

namespace {

KelPLine* MakePLine(KelM2TuvPatch* patch, const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b) {
  KelSurface* surface = patch->GetSurface();
  KelGeoFactory* factory = surface->GetContainer();
  KEL_NULLTRAP(factory);
  return factory->CreatePLine(surface, a.GetSurParam(), b.GetSurParam());
}

}  // namespace

KelPLine* KelM2TuvPatchUtility::CreateSidePLine(KelM2TuvPatch* patch, int side) {
  KelM2TuvPatchParam first, second;
  GetSideEnds(patch, side, first, second);
  // A side that runs once around a periodic direction ends on the parameter it starts from,
  // modulo the period: it is a whole circle (a torus' side), not a degenerated one.
  KelSurface* surface = patch ? patch->GetSurface() : nullptr;
  const KelSurParam& a = first.GetSurParamRaw();
  const KelSurParam& b = second.GetSurParamRaw();
  // Compare alone cannot tell a full turn from a collapsed side: a full circle on a torus passes
  // here and gets its line, while a side shrunk to a pole goes on to CreatePLineBetween and gives
  // null.
  if (surface && KelM2TuvPatch::Compare(first, second) == 0 && !surface->IsDegenerateBetween(a, b))
    return MakePLine(patch, first, second);
  return CreatePLineBetween(patch, first, second, 0);
}

KelPLine* KelM2TuvPatchUtility::CreatePLineBetween(KelM2TuvPatch* patch, const KelM2TuvPatchParam& a,
                                                   const KelM2TuvPatchParam& b, int required) {
  KEL_NULLTRAP(patch);
  KelSurface* surface = patch->GetSurface();
  if (!surface || a.GetSurface() != surface || b.GetSurface() != surface)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatchUtility::CreatePLineBetween : end off the patch");
  if (KelM2TuvPatch::Compare(a, b) == 0) {
    if (required) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvPatchUtility::CreatePLineBetween : equal ends");
    return nullptr;
  }
  return MakePLine(patch, a, b);
}

void KelM2TuvPatchUtility::GetClosureG0(KelM2TuvPatch* patch, bool& closedIso1, bool& closedIso2) {
  KEL_NULLTRAP(patch);
  KelSurface* surface = patch->GetSurface();
  KEL_NULLTRAP(surface);
  KelSurfaceClosure closure(surface->GetContainer(), surface);
  closure.SetIsoType(1);
  closure.Run();
  // Read before the second run, since the same object serves both directions.
  closedIso1 = closure.IsClosedG0();
  closure.SetIsoType(2);
  closure.Run();
  closedIso2 = closure.IsClosedG0();
}

double KelM2TuvPatchUtility::MeasureSide(KelM2TuvPatch* patch, int side, double& chord, int other) {
  KelM2TuvPatchParam a, b;
  GetSideEnds(patch, side, a, b);
  // From here a and b are no longer the ends of one side but the middles of two, so the code below
  // measures the gap between the sides.
  if (other != 4) {
    KelM2TuvPatchParam otherFirst, otherSecond, middleOfSide, middleOfOther;
    GetSideEnds(patch, other, otherFirst, otherSecond);
    KelM2TuvPatch::GetPPMiddle(a, b, middleOfSide);
    KelM2TuvPatch::GetPPMiddle(otherFirst, otherSecond, middleOfOther);
    a = middleOfSide;
    b = middleOfOther;
  }
  KelM2TuvPatchParam middle;
  KelM2TuvPatch::GetPPMiddle(a, b, middle);
  KelMathPoint pa, pb, pm;
  a.GetPoint(pa);
  b.GetPoint(pb);
  middle.GetPoint(pm);
  chord = pa.DistanceTo(pb);
  // A straight, evenly parametrised side of length 10 gives chord 10 and answer 5; a full circle
  // of radius 1 gives chord 0 and answer 2.
  return pa.DistanceTo(pm);
}

bool KelM2TuvPatchUtility::IsLoopAcross(KelM2TuvPatch* patch, double tolerance, int a, int b, int c, int d) {
  double chordA = 0, chordB = 0, chordC = 0;
  const double halfA = MeasureSide(patch, a, chordA, 4);
  const double halfB = MeasureSide(patch, b, chordB, 4);
  const double halfC = MeasureSide(patch, c, chordC, d);
  // With tolerance 0.01, a half of 2 answers true here whatever the chords are. Halves of 0.004 go
  // on: a chord of 0.02 then answers false, while chords of 0 answer true because 0.004 > 0.
  if (halfA > tolerance || halfB > tolerance || halfC > tolerance) return true;
  // Everything within the tolerance: a loop only when some side bulges beyond its chord.
  if (tolerance < chordA || tolerance < chordB || tolerance < chordC) return false;
  return halfA > chordA || halfB > chordB || halfC > chordC;
}

bool KelM2TuvPatchUtility::IsLoopAcross13(KelM2TuvPatch* patch, double tolerance) {
  // Sides 2 and 0 are measured each on its own, side 1 across to side 3.
  return IsLoopAcross(patch, tolerance, 2, 0, 1, 3);
}

bool KelM2TuvPatchUtility::IsLoopAcross02(KelM2TuvPatch* patch, double tolerance) {
  return IsLoopAcross(patch, tolerance, 1, 3, 2, 0);
}

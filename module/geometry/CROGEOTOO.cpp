/*
 * Decides whether two patch parameters lie across the seam of a closed surface, from how far apart
 * they are or from the sides and seams they sit on. AreAcrossSeamDegen resets its outputs,
 * measures the joint span of the two patches, then lets a global switch choose between
 * AreAcrossSeamByPositions and a distance test; a degenerated side overrides both.
 * IsNearFarEndOfSide serves the position test when both parameters share one patch. No state is
 * kept between calls.
 */
#include "CROGEOTOO.h"

#include <cmath>
#include <limits>

#include "KelIsoParameter.h"
#include "KelM2TuvObject.h"
#include "KelMathPoint.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchPosition.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelUnicodeString.h"

namespace {

// Reads the patch without a test, so the null traps of AreAcrossSeamDegen must come first.
bool OnDegeneratedSide(const KelM2TuvPatchParam& p) {
  return p.GetPosition().IsOnAnySide(p.GetPatch()->GetDegenSides());
}

// 0 for a point on no seam, 1 on the seam of one direction, 2 when it is on the seams of both, as
// at a corner.
int SeamDirections(const KelM2TuvPatchParam& p) {
  return (p.GetPosition().IsOnSeam(1) ? 1 : 0) + (p.GetPosition().IsOnSeam(2) ? 1 : 0);
}

// The span of both patches together along U and V; a direction not tested takes the span of
// the first patch with its sign reversed.
void Spans(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b, bool checkU, bool checkV, double& wU, double& wV) {
  KelM2TuvPatchParam min1, max1, min2, max2;
  a.GetPatch()->GetPPMin(min1);
  a.GetPatch()->GetPPMax(max1);
  b.GetPatch()->GetPPMin(min2);
  b.GetPatch()->GetPPMax(max2);
  const KelSurParam &lo1 = min1.GetSurParamRaw(), &hi1 = max1.GetSurParamRaw();
  const KelSurParam &lo2 = min2.GetSurParamRaw(), &hi2 = max2.GetSurParamRaw();
  // The patch that starts lower gives the start and the other one the end: U ranges [0, 1] and [3,
  // 4] give 4 in either order, and the same patch twice gives its own width.
  wU = lo2.GetParamU() > lo1.GetParamU() ? hi2.GetParamU() - lo1.GetParamU() : hi1.GetParamU() - lo2.GetParamU();
  wV = lo2.GetParamV() > lo1.GetParamV() ? hi2.GetParamV() - lo1.GetParamV() : hi1.GetParamV() - lo2.GetParamV();
  if (!checkU) wU = lo1.GetParamU() - hi1.GetParamU();
  if (!checkV) wV = lo1.GetParamV() - hi1.GetParamV();
}

}  // namespace

bool CROGEOTOO::AreAcrossSeamDegen(KelM2TuvObject* object, bool checkU, bool checkV, const KelM2TuvPatchParam& a,
                                   const KelM2TuvPatchParam& b, const char* prefix, const int* iso, double* gap,
                                   bool* onDegenerated, bool forceU, bool forceV) {
  if (onDegenerated) *onDegenerated = false;
  if (gap) *gap = 0;
  // The outputs are already reset here. The force flags have no effect when neither direction is
  // checked.
  if (!checkU && !checkV) return false;
  KEL_NULLTRAP(a.GetPatch());
  KEL_NULLTRAP(b.GetPatch());
  double wU = 0, wV = 0;
  Spans(a, b, checkU, checkV, wU, wV);
  bool across = false;
  if (KelM2TuvVars::KelM2TuvAreCrossingSeamPP != 0) {
    // The degenerated sides are tested before any crossing, so onDegenerated can be set here even
    // for two points close together.
    if (OnDegeneratedSide(a) || OnDegeneratedSide(b)) {
      if (onDegenerated) *onDegenerated = true;
    } else {
      across = AreAcrossSeamByPositions(checkU, checkV, a, b);
      if (across && iso && gap) *gap = *iso == 1 ? wU : (*iso == 2 ? wV : 0);
    }
  } else {
    const KelSurParam& pa = a.GetSurParam();
    const KelSurParam& pb = b.GetSurParam();
    const double dU = pb.GetParamU() - pa.GetParamU(), dV = pb.GetParamV() - pa.GetParamV();
    // With a joint span of 4 the threshold is 3.6: U values 0.1 and 3.9 differ by 3.8 and are
    // across, 0.5 and 3.9 differ by 3.4 and are not. The force flags count in this branch alone.
    if ((checkU && std::fabs(dU) > std::fabs(0.9 * wU)) || forceU) {
      across = true;
      if (iso && gap && *iso == 1) *gap = wU;
    }
    if ((checkV && std::fabs(dV) > std::fabs(0.9 * wV)) || forceV) {
      across = true;
      if (iso && gap && *iso == 2) *gap = wV;
    }
    const auto degenerate = [](const KelM2TuvPatchParam& p) { return !p.GetPosition().IsInside() && OnDegeneratedSide(p); };
    // Degeneration is consulted only once a crossing was found, so onDegenerated stays false for
    // close points. The gap may have been written above and is taken back.
    if (across && (degenerate(a) || degenerate(b))) {
      across = false;
      if (onDegenerated) *onDegenerated = true;
      if (gap) *gap = 0;
    }
  }
  if (object && GetTraceLevel() != 0) {
    KelUnicodeString text;
    if (prefix) text.AppendPrintf("%s : ", prefix);
    text.Append("CROGEOTOO::AreAcrossSeamDegen :");
    a.AddStrParam(text, " ", nullptr);
    b.AddStrParam(text, " ", nullptr);
    text.AppendPrintf(" : crossing = %d\n", across ? 1 : 0);
    object->OutObjectLevel("%s", text.ConvertToChar());
  }
  return across;
}

bool CROGEOTOO::AreAcrossSeamByPositions(bool checkU, bool checkV, const KelM2TuvPatchParam& a,
                                         const KelM2TuvPatchParam& b) {
  KEL_NULLTRAP(a.GetPatch());
  KEL_NULLTRAP(b.GetPatch());
  const KelM2TuvPatchPosition pa = a.GetPosition(), pb = b.GetPosition();
  // How many of the two points are on the seam of each direction, 0 to 2.
  const int nU = (pa.IsOnSeam(1) ? 1 : 0) + (pb.IsOnSeam(1) ? 1 : 0);
  const int nV = (pa.IsOnSeam(2) ? 1 : 0) + (pb.IsOnSeam(2) ? 1 : 0);
  int direction = 0;
  const bool opposite = (nU == 2 || nV == 2) && KelM2TuvPatchPosition::AreOnOppositeSides(pa, pb, direction);
  // With no direction holding exactly one of the points, only opposite sides can make a crossing.
  if (nU != 1 && nV != 1) {
    if (!opposite) return false;
  } else if (!opposite) {
    const int seamsA = SeamDirections(a), seamsB = SeamDirections(b);
    // One point on the U seam and the other on the V seam give 1 and 1: neither is more on the
    // seam than the other, so there is no crossing.
    if (seamsA == seamsB) return false;
    const KelM2TuvPatchParam& fewer = seamsA < seamsB ? a : b;
    const KelM2TuvPatchParam& more = seamsA < seamsB ? b : a;
    int sides[2];
    more.GetPosition().GetSides(sides[0], sides[1]);
    int found = -1;
    for (int s : sides) {
      if (s >= 4) continue;
      // The point with more seams sits on side s; the other point's patch must reach the seam
      // through the opposite side, though that point itself need not be on it. The first side that
      // fits wins, and codes from 4 up name no side.
      if (fewer.GetPatch()->IsSideOnSeam(KelM2TuvSurfUtility::Opposite(s))) {
        found = s;
        break;
      }
    }
    if (found < 0) return false;
    direction = (found == 0 || found == 2) ? 2 : 1;
    // When both points share a patch, the seam sides alone cannot tell them apart, so the place of
    // the point within the patch decides too.
    if (fewer.GetPatch() == more.GetPatch() && !IsNearFarEndOfSide(fewer, found)) return false;
  }
  // A crossing in a direction the caller did not ask for is no crossing.
  return (direction == 1 && checkU) || (direction == 2 && checkV);
}

bool CROGEOTOO::IsNearFarEndOfSide(const KelM2TuvPatchParam& p, int side) {
  if (side < 0 || side > 3) return false;
  KelM2TuvPatchParam e1, e2;
  // The adjacent side runs along the direction to be measured: V for sides 0 and 2, U for 1 and 3.
  // The modulo makes side 3 use side 0.
  KelM2TuvPatchUtility::GetSideEnds(p.GetPatch(), (side + 1) % 4, e1, e2);
  const KelSurParam &q = p.GetSurParamRaw(), &f = e1.GetSurParamRaw(), &s = e2.GetSurParamRaw();
  double width = 0, delta = 0;
  switch (side) {
    case 0:
      width = std::fabs(f.GetParamV() - s.GetParamV());
      delta = std::fabs(q.GetParamV() - s.GetParamV());
      break;
    case 1:
      width = std::fabs(f.GetParamU() - s.GetParamU());
      delta = std::fabs(f.GetParamU() - q.GetParamU());
      break;
    case 2:
      width = std::fabs(f.GetParamV() - s.GetParamV());
      delta = std::fabs(q.GetParamV() - f.GetParamV());
      break;
    default:
      width = std::fabs(f.GetParamU() - s.GetParamU());
      delta = std::fabs(s.GetParamU() - q.GetParamU());
      break;
  }
  // For a width of 10 measured from the end at 10, a point at 0.5 is 9.5 away and passes, a point
  // at 2 is 8 away and does not.
  return delta > 0.9 * width;
}

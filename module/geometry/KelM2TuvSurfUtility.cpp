/*
 * Relates points and p-curves of a patch to the four sides of its parameter rectangle. A 3D
 * tolerance is first divided by the surface's derivative lengths to get one resolution in U and
 * one in V, and these are repaired where a degenerated side makes them too large; the side queries
 * then compare parameter distances with them. The redefinition mode, read once, selects which
 * tolerances and limits apply, so a change to one mode's branch must be checked in the other
 * queries too. One utility at a time is the global one, managed by the install functions at the
 * end.
 */
#include "KelM2TuvSurfUtility.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelCartesianPoint.h"
#include "KelDistanceMinPtCrv.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvConfusionGeomTool.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelMathVector.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

KelM2TuvSurfUtility* KelM2TuvSurfaceUtility = nullptr;

namespace {

// The switches of this utility, each read once per process.
int NoRedefMode() {
  static const int mode = KelM2TuvVars::KelM2TuvNoRedefTolUV;
  return mode;
}
int UsePCurveConfusion() {
  static const int use = KelM2TuvVars::KelM2TuvUsePCurveConfusion;
  return use;
}
int TolBandeFactor() {
  static const int factor = KelM2TuvVars::KelM2TuvTolBandeFactor;
  return factor;
}

const double MinimalUVResolution = 0.0001;

// Traps a missing patch or surface, so callers use the result untested; one caller calls it for
// this check alone.
KelSurface* SurfaceOf(KelM2TuvPatch* patch) {
  KEL_NULLTRAP(patch);
  KelSurface* surface = patch->GetSurface();
  KEL_NULLTRAP(surface);
  return surface;
}

// Without a surface or container the default tolerance is used, so callers get a reference in each
// case.
const KelTolerance& ToleranceOf(const KelSurface* surface) {
  const KelTolerance& tolerance =
      surface && surface->GetContainer() ? surface->GetContainer()->GetTolerance() : KelGetDefaultTolerance();
  if (tolerance.HasError()) KelToleranceError(tolerance);
  return tolerance;
}

double FactoryResolutionOf(const KelSurface* surface) {
  KelGeoFactory* factory = surface->GetContainer();
  KEL_NULLTRAP(factory);
  return factory->GetResolution(0);
}

// Extrusions and cylinders keep a 3D tolerance as it stands in their parameter plane.
bool IsNeverRescaled(const KelSurface* surface) {
  const unsigned int type = surface->GetTypeId();
  return type == KelExtrusionSurfaceTypeCode || type == KelCylinderTypeCode;
}

void AddStrSurfaceIdentity(const KelSurface* surface, KelUnicodeString& text) {
  text.AppendPrintf("%x", surface->GetTypeId());
  AddStrTag(surface->GetPersistentTag(), text);
}

// The 3D tolerance of the side queries.
double SideTolerance(KelM2TuvPatch* patch) {
  KelSurface* surface = SurfaceOf(patch);
  // Below mode 2 the factory's resolution serves; from mode 2 on the patch needs an engine, since
  // the tolerance comes from its transfer context.
  if (NoRedefMode() < 2) return FactoryResolutionOf(surface);
  KEL_NULLTRAP(patch->GetEngine());
  return patch->GetContext().pointResolutionTuv;
}

// Raised to the smallest resolution and lowered to half the patch's span, as the side
// queries read it.
void BoundResolution(double& res, double span) {
  // The order matters: the limit from the span has the last word. A resolution of 0.00001 on a
  // span of 0.0001 is raised to 0.0001 and then lowered to 0.00005, so the bands of two opposite
  // sides can meet in the middle but not overlap.
  res = std::max(res, MinimalUVResolution);
  if (2.0 * res > span) res = span / 2.0;
}

std::vector<KelM2TuvSurfUtility*>& InstalledUtilities() {
  // Created on the first call, so it exists whenever an install runs, even during static
  // initialisation. It holds plain pointers and deletes none of the utilities.
  static std::vector<KelM2TuvSurfUtility*> installed;
  return installed;
}

}  // namespace

void KelM2TuvPCurveUVBox(const KelPCurve* pcurve, double& ua, double& ub, double& va, double& vb) {
  KelSurLimits box;
  pcurve->GetParamBox(box);
  ua = box.GetLowU();
  ub = box.GetHighU();
  va = box.GetLowV();
  vb = box.GetHighV();
}


int KelM2TuvSurfUtility::Opposite(int side) {
  switch (side) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 0;
    case 3: return 1;
    default: return side;
  }
}

// A surface parameter of this host has no parameter reference of its own: there is none to
// take from the surface before the parameter is moved.
void KelM2TuvSurfUtility::AttractToSide(KelM2TuvPatch* patch, KelSurParam& param, int side) {
  // One coordinate moves and the other stays, so attracting to two adjacent sides in turn puts the
  // parameter on their corner: sides 0 and 1 give (U maximal, V minimal).
  const KelSurLimits& limits = SurfaceOf(patch)->GetLimits();
  switch (side) {
    case 0: param.SetParamV(limits.GetLowV()); break;
    case 1: param.SetParamU(limits.GetHighU()); break;
    case 2: param.SetParamV(limits.GetHighV()); break;
    case 3: param.SetParamU(limits.GetLowU()); break;
    default: break;
  }
}

bool KelM2TuvSurfUtility::AnalyzeUVResolution(KelM2TuvPatch* patch, double resU, double resV, bool& badU,
                                              bool& badV) const {
  badU = badV = false;
  if (!patch || !patch->GetSurface()) return false;
  const KelSurLimits& limits = patch->GetSurface()->GetLimits();
  const double epsP = ToleranceOf(patch->GetSurface()).GetParametricEpsilon();
  // A resolution is bad once it exceeds half the span less the parametric epsilon, because it
  // could then no longer tell two opposite sides apart. On a U range of 0 to 10 with an epsilon of
  // 0.001 the limit is 4.999: 4 passes, 5 is bad.
  badU = resU > std::fabs(limits.GetHighU() - limits.GetLowU()) * 0.5 - epsP;
  badV = resV > std::fabs(limits.GetHighV() - limits.GetLowV()) * 0.5 - epsP;
  return badU || badV;
}

void KelM2TuvSurfUtility::GetUVResolutionPatchPrmDegen(const KelM2TuvPatchParam& pp, double tolerance, double& resU,
                                                       double& resV) const {
  KelM2TuvPatch* patch = pp.GetPatch();
  KelSurface* surface = SurfaceOf(patch);
  resU = resV = tolerance;
  const KelSurParam& param = pp.GetSurParamRaw();
  if (!IsNeverRescaled(surface)) {
    KelMathVector du, dv;
    surface->EvalFirstDerivatives(param, du, dv);
    // A step of one in U moves the point by the length of du, so the tolerance is divided by it:
    // 0.001 with a length of 0.01 gives 0.1. Near a pole the length tends to zero and the
    // resolution grows far beyond the patch. A length of exactly zero leaves the tolerance
    // undivided.
    if (du.Norm() > 0) resU /= du.Norm();
    if (dv.Norm() > 0) resV /= dv.Norm();
  }
  const double inU = resU, inV = resV;
  bool badU = false, badV = false, corrected = false;
  // The mode is tested before the call because no p-curve is passed, and the corrector traps a
  // null p-curve below mode 2. Its result false means success; otherwise the bad values stay in
  // force.
  if (AnalyzeUVResolution(patch, resU, resV, badU, badV) && NoRedefMode() >= 2 && patch->HasDegenSide()) {
    double outU = resU, outV = resV;
    if (!CorrectUVResolutionDegen(patch, nullptr, tolerance, resU, resV, badU, badV, outU, outV)) {
      resU = outU;
      resV = outV;
      corrected = true;
    }
  }
  // What follows only writes the trace; inU and inV were kept to show the values before the
  // correction.
  if (GetTraceLevel() <= 100) return;
  KelUnicodeString text;
  text.Append("KelM2TuvSurfUtility::GetUVResolutionSurPrmDegen{\n");
  AddStrSurfaceIdentity(surface, text);
  text.Append(" : ");
  AddStrDegenSides(patch->GetDegenSides(), text);
  text.Append("\n");
  text.Append(badU ? (corrected ? "tolU invalide" : "tolU invalide NON corrigeable : warningsidepc : KO") : "tolU valide : OK");
  text.Append("\n");
  text.Append(badV ? (corrected ? "tolV invalide" : "tolV invalide NON corrigeable : warningsidepc : KO") : "tolV valide : OK");
  text.Append("\n");
  text.AppendPrintf("u = %f v = %f : tolU %f tolV %f -> tolU %f tolV %f\n", param.GetParamU(), param.GetParamV(), inU,
                    inV, resU, resV);
  text.Append("KelM2TuvSurfUtility::GetUVResolutionSurPrmDegen}\n");
  OutPrintUS(text);
}

void KelM2TuvSurfUtility::GetUVResolutionPCurveDegen(KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance,
                                                     double& resU, double& resV) const {
  KelSurface* surface = SurfaceOf(patch);
  KEL_NULLTRAP(pcurve);
  resU = resV = tolerance;
  if (!IsNeverRescaled(surface)) {
    const double eps2 = ToleranceOf(surface).GetSquareNormThreshold();
    double mU = 0, mV = 0;
    // The longer derivative of the two ends counts, which gives the smaller resolution. With
    // lengths 0 at a pole and 5 at the other end, a tolerance of 0.001 becomes 0.0002 instead of
    // being left undivided. Points between the ends are not looked at.
    for (const KelCrvParam& t : {pcurve->GetLimits().GetStartParam(), pcurve->GetLimits().GetEndParam()}) {
      KelMathVector du, dv;
      surface->EvalFirstDerivatives(pcurve->EvalSurParam(t), du, dv);
      mU = std::max(mU, du.SquareNorm());
      mV = std::max(mV, dv.SquareNorm());
    }
    if (mU > eps2) resU = tolerance / std::sqrt(mU);
    if (mV > eps2) resV = tolerance / std::sqrt(mV);
  }
  bool badU = false, badV = false;
  // No mode test is needed here as in the point version, since a p-curve is at hand for the
  // corrector.
  if (AnalyzeUVResolution(patch, resU, resV, badU, badV) && patch->HasDegenSide()) {
    double outU = resU, outV = resV;
    if (!CorrectUVResolutionDegen(patch, pcurve, tolerance, resU, resV, badU, badV, outU, outV)) {
      resU = outU;
      resV = outV;
    }
  }
}

void KelM2TuvSurfUtility::GetUVResolutionParam(KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance,
                                               double ratio, double& resU, double& resV) const {
  // From mode 2 on the p-curve, tolerance and ratio are ignored. The result is the very limit
  // AnalyzeUVResolution compares with, and since that comparison is strict, the value just passes
  // it. A missing patch leaves the outputs as the caller set them.
  if (NoRedefMode() >= 2) {
    if (!patch || !patch->GetSurface()) return;
    const KelSurLimits& limits = patch->GetSurface()->GetLimits();
    const double epsP = ToleranceOf(patch->GetSurface()).GetParametricEpsilon();
    resU = std::fabs(limits.GetHighU() - limits.GetLowU()) * 0.5 - epsP;
    resV = std::fabs(limits.GetHighV() - limits.GetLowV()) * 0.5 - epsP;
    return;
  }
  KelSurface* surface = SurfaceOf(patch);
  KEL_NULLTRAP(pcurve);
  // Written as a negated range so that a NaN ratio is trapped too.
  if (!(ratio >= 0.0 && ratio <= 1.0)) KelGevnull(__FILE__, __LINE__);
  resU = resV = tolerance;
  if (IsNeverRescaled(surface)) return;
  const KelCrvLimits& limits = pcurve->GetLimits();
  KelCrvParam t = limits.GetStartParam();
  // Ratios 0 and 1 take the limits themselves, without the interpolation used between them.
  if (ratio == 1.0)
    t = limits.GetEndParam();
  else if (ratio > 0.0)
    t.SetParam(ratio, limits.GetStartParam(), limits.GetEndParam());
  KelMathVector du, dv;
  surface->EvalFirstDerivatives(pcurve->EvalSurParam(t), du, dv);
  const double eps2 = ToleranceOf(surface).GetSquareNormThreshold();
  // Only derivatives shorter than 1 change the resolution, so it can grow but not fall below the
  // tolerance: with 0.001, a length of 0.5 gives 0.002 and a length of 2 leaves 0.001. Lengths
  // under the threshold count as zero and are not divided by.
  if (du.SquareNorm() > eps2 && du.SquareNorm() < 1.0) resU /= du.Norm();
  if (dv.SquareNorm() > eps2 && dv.SquareNorm() < 1.0) resV /= dv.Norm();
}

bool KelM2TuvSurfUtility::CorrectUVResolutionDegen(unsigned char degenSides, KelM2TuvPatch* patch, KelPCurve* pcurve,
                                                   double tolerance, double resU, double resV, bool badU, bool badV,
                                                   double& outU, double& outV) const {
  KelSurface* surface = SurfaceOf(patch);
  if (!pcurve && NoRedefMode() < 2) KelGevnull(__FILE__, __LINE__);
  outU = resU;
  outV = resV;
  if (!badU && !badV) return false;
  // The answer true means still bad. Without a computed mask it is unknown which direction could
  // be repaired, and the outputs stay equal to the inputs.
  if (degenSides == KelM2TuvSideMaskNotComputed) return true;
  double rU = resU, rV = resV;
  // The middle of the p-curve is used, away from its ends, where the p-curve version took its
  // derivatives.
  GetUVResolutionParam(patch, pcurve, tolerance, 0.5, rU, rV);
  // Sides 0 and 2 run along U, so when one of them is degenerated the derivative in U vanishes
  // there and resU is the value to replace; sides 1 and 3 do the same for V. A bad direction
  // without such a side keeps its value and makes the check below fail.
  const double candU = HasDegenSide02(degenSides) ? rU : resU;
  const double candV = HasDegenSide13(degenSides) ? rV : resV;
  bool stillU = false, stillV = false;
  const bool failed = AnalyzeUVResolution(patch, candU, candV, stillU, stillV);
  // Both directions are accepted together or not at all; a repaired U is dropped if V is still
  // bad.
  if (!failed) {
    outU = candU;
    outV = candV;
  }
  if (GetTraceLevel() != 0) {
    KelUnicodeString text;
    text.Append("\nKelM2TuvSurfUtility::CorrectUVResolutionDegen {\n");
    AddStrSurfaceIdentity(surface, text);
    text.Append(" : ");
    AddStrDegenSides(degenSides, text);
    text.Append("\n");
    text.Append(badU ? "tolU invalide" : "tolU valide : OK");
    if (badU) text.Append(failed ? " NON corrige : errorsidepc : KO" : " et corrige : OK");
    text.Append("\n");
    text.Append(badV ? "tolV invalide" : "tolV valide : OK");
    if (badV) text.Append(failed ? " NON corrige : errorsidepc : KO" : " et corrige : OK");
    text.Append("\n");
    if (pcurve) {
      text.AppendPrintf("%x", pcurve->GetTypeId());
      AddStrTag(pcurve->GetPersistentTag(), text);
      text.Append(" ");
    }
    text.AppendPrintf("tolU %f tolV %f -> tolU %f tolV %f\n", resU, resV, outU, outV);
    text.Append("KelM2TuvSurfUtility::CorrectUVResolutionDegen }\n");
    OutPrintUS(text);
  }
  return failed;
}

bool KelM2TuvSurfUtility::CorrectUVResolutionDegen(KelM2TuvPatch* patch, KelPCurve* pcurve, double tolerance,
                                                   double resU, double resV, bool badU, bool badV, double& outU,
                                                   double& outV) const {
  // Called for its traps only, before the patch is used.
  SurfaceOf(patch);
  if (!pcurve && NoRedefMode() < 2) KelGevnull(__FILE__, __LINE__);
  outU = resU;
  outV = resV;
  if (!badU && !badV) return false;
  if (!patch->HasDegenSide()) return true;
  return CorrectUVResolutionDegen(patch->GetDegenSides(), patch, pcurve, tolerance, resU, resV, badU, badV, outU,
                                  outV);
}

int KelM2TuvSurfUtility::GetSideDegen(const KelM2TuvPatchParam& pp, KelM2TuvPatchPosition& position) const {
  KelM2TuvPatch* patch = pp.GetPatch();
  KEL_NULLTRAP(patch);
  const double t = SideTolerance(patch);
  double resU = t, resV = t;
  GetUVResolutionPatchPrmDegen(pp, t, resU, resV);
  const KelSurLimits& limits = SurfaceOf(patch)->GetLimits();
  const double u = pp.GetSurParamRaw().GetParamU(), v = pp.GetSurParamRaw().GetParamV();
  const double aU = u - limits.GetLowU(), aV = v - limits.GetLowV();
  const double bU = limits.GetHighU() - u, bV = limits.GetHighV() - v;
  // The point resolutions may still be too small or wider than the patch, so below mode 2 they are
  // bounded before the comparisons.
  if (NoRedefMode() < 2) {
    BoundResolution(resU, limits.GetHighU() - limits.GetLowU());
    BoundResolution(resV, limits.GetHighV() - limits.GetLowV());
  }
  int first = 4, second = 4;
  // A corner goes to the side that starts there when walking counterclockwise, with the side
  // ending there as second. The tests against the far side do this: on a square of 0 to 10 with
  // resolutions of 0.1, the point (10, 0) fails bU > resU here and falls to the next branch,
  // giving side 1 with side 0 second. The point (0, 0) gives side 0 with side 3 second. Changing
  // the order or a far-side test shifts corners to another side.
  if (resV >= aV && bU > resU) {
    first = 0;
    second = resU >= aU ? 3 : 4;
  } else if (resU >= bU && bV > resV) {
    first = 1;
    second = resV >= aV ? 0 : 4;
  } else if (resV >= bV && aU > resU) {
    first = 2;
    second = resU >= bU ? 1 : 4;
  } else if (resU >= aU) {
    first = 3;
    second = resV >= bV ? 2 : 4;
  }
  position.SetFromSides(first, second);
  return first;
}

int KelM2TuvSurfUtility::ComputeNearestSidePatchPrmDegen(const KelM2TuvPatchParam& pp, KelSurParam& attracted) const {
  KelM2TuvPatch* patch = pp.GetPatch();
  KelSurface* surface = SurfaceOf(patch);
  KelGeoFactory* factory = surface->GetContainer();
  KEL_NULLTRAP(factory);
  const double t = SideTolerance(patch);
  attracted = pp.GetSurParamRaw();
  double resU = t, resV = t;
  GetUVResolutionPatchPrmDegen(pp, t, resU, resV);
  const KelSurLimits& limits = surface->GetLimits();
  const double u = pp.GetSurParamRaw().GetParamU(), v = pp.GetSurParamRaw().GetParamV();
  if (NoRedefMode() < 2) {
    const double epsP = ToleranceOf(surface).GetParametricEpsilon();
    // The resolution is cut to the distance of the nearer border plus epsilon, so that normally
    // just one of two opposite sides passes the strict test below. With distances of 0.02 and 9.98
    // and a resolution of 0.5, only the near side counts.
    resU = std::min({resU, std::fabs(u - limits.GetLowU()) + epsP, std::fabs(u - limits.GetHighU()) + epsP});
    resV = std::min({resV, std::fabs(v - limits.GetLowV()) + epsP, std::fabs(v - limits.GetHighV()) + epsP});
  }
  const double d[4] = {std::fabs(v - limits.GetLowV()), std::fabs(limits.GetHighU() - u),
                       std::fabs(limits.GetHighV() - v), std::fabs(u - limits.GetLowU())};
  int counted = 0, answer = 4;
  for (int side = 0; side < 4; ++side) {
    if (!(d[side] < ((side == 0 || side == 2) ? resV : resU))) continue;
    ++counted;
    AttractToSide(patch, attracted, side);
    answer = side;
  }
  // One side is a plain hit and two are taken as a corner. The parameter was moved onto each side
  // counted, but the answer is the last one: sides 0 and 3 answer 3.
  if (counted == 1 || counted == 2) return answer;

  // No side, or too many: the nearest boundary in space decides.
  KelPLine* boundaries[4] = {nullptr, nullptr, nullptr, nullptr};
  GetSurfaceBoundaries(surface, boundaries);
  KelMathPoint where;
  surface->Eval(pp.GetSurParamRaw(), &where);
  KelCartesianPoint* point = factory->CreateCartesianPoint(where);
  // The point and the boundaries are temporaries made in the factory, so both the rethrow and the
  // normal way out must run this. It also comes before the error raised when no side was chosen.
  auto cleanUp = [&] {
    factory->Remove(point);
    for (KelPLine* boundary : boundaries)
      if (boundary) factory->Remove(boundary);
  };
  // Ten times the model size is the starting bound for the search. A side for which no distance
  // operator is created keeps KelMathInfinite.
  double best = 10.0 * factory->GetModelSize();
  double distances[4] = {KelMathInfinite, KelMathInfinite, KelMathInfinite, KelMathInfinite};
  int chosen = -1;
  for (int i = 0; i < 4; ++i) {
    KelM2TuvOperatorHold<KelDistanceMinPtCrv> distance(
        KelCreateDistanceMin(factory, patch->GetSoftwareConfiguration(), point, boundaries[i], 0));
    if (distance) {
      try {
        distance->Run();
        distances[i] = distance->GetDistance();
      } catch (KelError*) {
        distance.reset();
        ErrPrintf("KelM2TuvSurfUtility::ComputeNearestSide bug KelCreateDistanceMin\n");
        cleanUp();
        throw;
      }
    }
    // Distances closer together than t count as equal, and the smaller parameter distance then
    // decides. With t = 0.001, a best of 0.5 and a new 0.5004, the new side wins only if it is
    // nearer in the parameter plane.
    if (std::fabs(distances[i] - best) >= t) {
      if (distances[i] < best) {
        best = distances[i];
        chosen = i;
      }
    } else if (chosen < 0 || d[i] < d[chosen]) {
      chosen = i;
      best = distances[i];
    }
  }
  cleanUp();
  if (chosen < 0) {
    ErrPrintf("KelM2TuvSurfUtility::ComputeNearestSide bug GetDistance");
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvSurfUtility::ComputeNearestSidePatchPrmDegen");
  }
  AttractToSide(patch, attracted, chosen);
  answer = chosen;
  // Adding 3 instead of subtracting 1 keeps the index from going negative: for side 0 the previous
  // side is 3.
  const int next = (chosen + 1) % 4, previous = (chosen + 3) % 4;
  // When the next side is also within t, the point is at the corner where that side starts. It is
  // put on both sides and the answer is the next one, the same ownership of corners as in
  // GetSideDegen.
  if (distances[next] < t && distances[previous] > t) {
    AttractToSide(patch, attracted, next);
    answer = next;
  }
  return answer;
}

bool KelM2TuvSurfUtility::ComputeNearestBorderParam(KelM2TuvFace*, KelM2TuvPatch* patch, const KelM2TuvPatchParam& a,
                                                    const KelM2TuvPatchParam* targets,
                                                    KelM2TuvPatch* const* targetPatches, const int& count,
                                                    double tolerance, KelM2TuvPatchParam& result) const {
  if (!patch || !targets || !targetPatches || count < 1) return false;
  if (count > 2) ErrPrintf("KelM2TuvSurfUtility::ComputeNearestBorderParam : %d targets, the first two are read\n", count);
  const int n = std::min(count, 2);
  KelSurface* surface = SurfaceOf(patch);
  const KelSurLimits& limits = surface->GetLimits();
  const double uMin = limits.GetLowU(), uMax = limits.GetHighU(), vMin = limits.GetLowV(), vMax = limits.GetHighV();
  const double u = a.GetSurParamRaw().GetParamU(), v = a.GetSurParamRaw().GetParamV();
  double rU = tolerance, rV = tolerance;
  GetUVResolutionPatchPrmDegen(a, tolerance, rU, rV);
  if (NoRedefMode() < 2) {
    BoundResolution(rU, uMax - uMin);
    BoundResolution(rV, vMax - vMin);
  }
  const KelSurParam from(u, v);
  auto snap = [](double x, double low, double high, double res, bool& snapped) {
    if (std::fabs(x - low) <= res) {
      snapped = true;
      return low;
    }
    if (std::fabs(x - high) <= res) {
      snapped = true;
      return high;
    }
    return x;
  };
  auto clampU = [&](double x) { return std::min(std::max(x, uMin), uMax); };
  auto clampV = [&](double x) { return std::min(std::max(x, vMin), vMax); };
  auto nearer = [&](const KelSurParam& p1, const KelSurParam& p2) {
    // The second on a tie.
    return p1.SquareDistanceTo(from) < p2.SquareDistanceTo(from) ? p1 : p2;
  };

  std::vector<KelSurParam> results;
  for (int k = 0; k < n; ++k) {
    const KelSurParam& b = targets[k].GetSurParamRaw();
    const double ub = b.GetParamU(), vb = b.GetParamV();
    // Aligned means that the target differs from the point by no more than the resolution in that
    // direction, so no line has to be followed there.
    const bool alignedU = ub - rU <= u && u <= ub + rU;
    const bool alignedV = vb - rV <= v && v <= vb + rV;
    std::vector<KelSurParam> candidates;
    if (alignedU && alignedV) {
      bool snapped = false;
      // The point already coincides with the target in both directions: it stays where it is, or
      // goes onto a border within reach.
      candidates.emplace_back(snap(u, uMin, uMax, rU, snapped), snap(v, vMin, vMax, rV, snapped));
    } else {
      if (!alignedU) {
        const double border = u < ub - rU ? uMax : uMin;
        // Follows the line from the point through the target to the border beyond it. From (2, 3)
        // through (6, 5) to U = 10 this gives V = 3 + 8 / 4 * 2 = 7. The divisor cannot be zero,
        // because this branch needs a U difference larger than the resolution. The clamp keeps the
        // result on the patch when the line leaves it in V first.
        const double other = alignedV ? v : v + (border - u) / (ub - u) * (vb - v);
        candidates.emplace_back(clampU(border), clampV(other));
      }
      if (!alignedV) {
        const double border = v < vb - rV ? vMax : vMin;
        const double other = alignedU ? u : u + (border - v) / (vb - v) * (ub - u);
        candidates.emplace_back(clampU(other), clampV(border));
      }
    }
    KelSurParam chosen = candidates.front();
    // With two candidates one was usually clamped, and the nearer one is where the line really
    // leaves the patch. On a patch up to (10, 5) the example gives (10, 5) and (6, 5), and (6, 5)
    // is taken.
    if (candidates.size() == 2) {
      chosen = nearer(candidates[0], candidates[1]);
    } else if (b.SquareDistanceTo(from) < chosen.SquareDistanceTo(from)) {
      // The target lies nearer than the border: it is the answer, or its snapped form.
      bool snappedU = false, snappedV = false;
      const double su = snap(ub, uMin, uMax, rU, snappedU), sv = snap(vb, vMin, vMax, rV, snappedV);
      if (!snappedU && !snappedV) {
        chosen = b;
      } else if (KelM2TuvPatch* targetPatch = targetPatches[k]) {
        // Two ways to reach the border are compared in space: fromA keeps the point's own
        // coordinate in a direction that did not snap, fromB takes the target's. The target is
        // evaluated on its own patch, whose parameters need not match this one. A tie goes to
        // fromA; without a target patch the border candidate stands.
        const KelSurParam fromA(snappedU ? su : u, snappedV ? sv : v), fromB(su, sv);
        KelMathPoint target, pointA, pointB;
        SurfaceOf(targetPatch)->Eval(b, &target);
        surface->Eval(fromA, &pointA);
        surface->Eval(fromB, &pointB);
        chosen = pointA.DistanceTo(target) <= pointB.DistanceTo(target) ? fromA : fromB;
      }
    }
    results.push_back(chosen);
  }
  const KelSurParam best = results.size() == 2 ? nearer(results[0], results[1]) : results.front();
  result = KelM2TuvPatchParam(patch, best);
  return true;
}

int KelM2TuvSurfUtility::GetPotentiallyConfusedEdgeDegen(KelM2TuvPatch* patch, KelPCurve* pcurve,
                                                         KelPLine*& boundary) const {
  KelSurface* surface = SurfaceOf(patch);
  KEL_NULLTRAP(pcurve);
  boundary = nullptr;
  double t = NoRedefMode() == 0 ? FactoryResolutionOf(surface) : [&] {
    KEL_NULLTRAP(patch->GetEngine());
    return patch->GetContext().curveResolutionTuv;
  }();
  double resU = t, resV = t;
  GetUVResolutionPCurveDegen(patch, pcurve, t, resU, resV);
  double ua = 0, ub = 0, va = 0, vb = 0;
  KelM2TuvPCurveUVBox(pcurve, ua, ub, va, vb);
  const KelSurLimits& limits = surface->GetLimits();
  const double uMin = limits.GetLowU(), uMax = limits.GetHighU(), vMin = limits.GetLowV(), vMax = limits.GetHighV();
  if (NoRedefMode() == 0) {
    const double epsP = ToleranceOf(surface).GetParametricEpsilon();
    // The box gives ua <= ub, so ub is the end farther from the minimal side and ua the end
    // farther from the maximal one. The resolution is cut to these distances, with epsilon added
    // so that an end lying exactly there still passes the strict tests.
    resU = std::min({resU, std::fabs(ub - uMin) + epsP, std::fabs(ua - uMax) + epsP});
    resV = std::min({resV, std::fabs(vb - vMin) + epsP, std::fabs(va - vMax) + epsP});
  }
  int side = -1;
  // Rounds at 1, 10 and 100 times the resolution: counted, so that the rounding of the
  // products does not drop the last one.
  for (int round = 0; side < 0 && t <= 0.1 * (1.0 + 1e-9); ++round) {
    // Both extremes of the box must lie in the band, so the whole p-curve runs along the side. A
    // tiny p-curve in a corner can match two sides, and the first test that passes decides.
    if (std::fabs(va - vMin) < resV && std::fabs(vb - vMin) < resV)
      side = 0;
    else if (std::fabs(ua - uMax) < resU && std::fabs(ub - uMax) < resU)
      side = 1;
    else if (std::fabs(va - vMax) < resV && std::fabs(vb - vMax) < resV)
      side = 2;
    else if (std::fabs(ua - uMin) < resU && std::fabs(ub - uMin) < resU)
      side = 3;
    t *= 10.0;
    resU *= 10.0;
    resV *= 10.0;
  }
  if (side < 0) return -1;
  KelPLine* boundaries[4] = {nullptr, nullptr, nullptr, nullptr};
  GetSurfaceBoundaries(surface, boundaries);
  // The chosen p-line is left to the caller and the other three are removed from the factory. It
  // is null for a side shrunk to a point, so a valid side number does not promise a boundary.
  boundary = boundaries[side];
  for (int i = 0; i < 4; ++i)
    if (i != side && boundaries[i]) surface->GetContainer()->Remove(boundaries[i]);
  return side;
}

int KelM2TuvSurfUtility::GetSidePCurveConfusionDegen(KelM2TuvFace* face, KelM2TuvPatch* patch, KelPCurve* pcurve,
                                                     double tolerance) const {
  if (!face || !patch || !pcurve) KelGevnull(__FILE__, __LINE__);
  KelSurface* surface = SurfaceOf(patch);
  // Exactly -1.0 asks for the utility's own tolerance, which is set when the utility is created.
  if (tolerance == -1.0) tolerance = UsePCurveConfusion() ? _pcurveConfusionTolerance : _factoryResolution;
  double resU = tolerance, resV = tolerance;
  GetUVResolutionPCurveDegen(patch, pcurve, tolerance, resU, resV);
  double ua = 0, ub = 0, va = 0, vb = 0;
  KelM2TuvPCurveUVBox(pcurve, ua, ub, va, vb);
  const double wU = std::fabs(ub - ua), wV = std::fabs(vb - va);
  const KelSurLimits& limits = surface->GetLimits();
  const bool modeZero = NoRedefMode() == 0;
  const double k = modeZero ? TolBandeFactor() : 1.0;
  if (modeZero) {
    const double qU = std::fabs(limits.GetHighU() - limits.GetLowU()) / 4.0;
    const double qV = std::fabs(limits.GetHighV() - limits.GetLowV()) / 4.0;
    // A resolution above a quarter of the span becomes an eighth: on a span of 8, 3 becomes 1. It
    // is doubled again before the side tests, so the bands at opposite sides cover at most half
    // the span each.
    if (qU < resU) resU = qU / 2.0;
    if (qV < resV) resV = qV / 2.0;
  }
  // The p-curve must be longer in V than in U and narrower than the band. A box with equal extents
  // passes neither this test nor the next and gives 4.
  if (wV > wU && k * resU > wU) {
    // A thin band along V: on side 3 or 1.
    if (modeZero) resU *= 2.0;
    int side = 4;
    if (std::fabs(ua - limits.GetLowU()) < resU) side = 3;
    // Tested last, so side 1 wins if both sides are within reach.
    if (std::fabs(ub - limits.GetHighU()) < resU) side = 1;
    return side;
  }
  if (wU > wV && k * resV > wV) {
    if (modeZero) resV *= 2.0;
    int side = 4;
    if (std::fabs(va - limits.GetLowV()) < resV) side = 0;
    if (std::fabs(vb - limits.GetHighV()) < resV) side = 2;
    return side;
  }
  return 4;
}

KelPLine* KelM2TuvSurfUtility::CreateIsopareOn(KelSurface* surface, const KelSurParam& param, int iso) {
  KEL_NULLTRAP(surface);
  KelGeoFactory* factory = surface->GetContainer();
  KEL_NULLTRAP(factory);
  const KelSurLimits& limits = surface->GetLimits();
  // Direction 1 holds U fixed and runs over the full V range; other values of iso are treated as
  // direction 2.
  if (iso == 1)
    return factory->CreatePLine(surface, {param.GetParamU(), limits.GetLowV()}, {param.GetParamU(), limits.GetHighV()});
  return factory->CreatePLine(surface, {limits.GetLowU(), param.GetParamV()}, {limits.GetHighU(), param.GetParamV()});
}

int KelM2TuvSurfUtility::GetSurfaceBoundaries(KelSurface* surface, KelPLine* boundaries[4]) {
  KEL_NULLTRAP(surface);
  KelGeoFactory* factory = surface->GetContainer();
  KEL_NULLTRAP(factory);
  const KelSurLimits& limits = surface->GetLimits();
  // The corners go counterclockwise from (U minimal, V minimal), so side i runs from corner i to
  // corner i + 1. Sides 2 and 3 therefore run towards decreasing U and V, and reordering the
  // corners would change the side numbers everywhere.
  const KelSurParam corners[4] = {{limits.GetLowU(), limits.GetLowV()},
                                  {limits.GetHighU(), limits.GetLowV()},
                                  {limits.GetHighU(), limits.GetHighV()},
                                  {limits.GetLowU(), limits.GetHighV()}};
  for (int side = 0; side < 4; ++side) {
    // A boundary shrunk to a point (a pole) has no p-line.
    const KelSurParam& start = corners[side];
    const KelSurParam& end = corners[(side + 1) % 4];
    boundaries[side] = start.IsEqual(end) ? nullptr : factory->CreatePLine(surface, start, end);
  }
  // The count includes null entries, so callers must test each p-line.
  return 4;
}

KelM2TuvSurfUtility* KelCreateKelM2TuvSurfaceUtility(const KelM2TuvTransferContext& context) {
  if (!context.factory) return nullptr;
  // The caller gets a new object that is not yet the global one; installing it is a separate step.
  auto* utility = new KelM2TuvSurfUtility();
  utility->SetPCurveConfusionTolerance(context.confusion);
  utility->SetFactoryResolution(context.factory->GetResolution(0));
  return utility;
}

KelM2TuvSurfUtility* GetGlobalKelM2TuvSurfaceUtility() { return KelM2TuvSurfaceUtility; }

void SetGlobalKelM2TuvSurfaceUtility(KelM2TuvSurfUtility* utility) { KelM2TuvSurfaceUtility = utility; }

void InstallKelM2TuvSurfaceUtility(KelM2TuvSurfUtility* utility) {
  if (!utility) return;
  // The list works as a stack whose last entry is the fallback. A utility set through
  // SetGlobalKelM2TuvSurfaceUtility alone is not in it and cannot be returned to.
  InstalledUtilities().push_back(utility);
  SetGlobalKelM2TuvSurfaceUtility(utility);
}

void UninstallKelM2TuvSurfaceUtility(KelM2TuvSurfUtility* utility) {
  if (!utility) return;
  auto& installed = InstalledUtilities();
  // Removes each entry of this utility, even if it was installed twice; the object itself is not
  // deleted.
  installed.erase(std::remove(installed.begin(), installed.end(), utility), installed.end());
  // Uninstalling one that is not current leaves the global alone. After installing A and then B,
  // removing B brings back A, while removing A first keeps B, and removing B then leaves null.
  if (GetGlobalKelM2TuvSurfaceUtility() == utility)
    SetGlobalKelM2TuvSurfaceUtility(installed.empty() ? nullptr : installed.back());
}

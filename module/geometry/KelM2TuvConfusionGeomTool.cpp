/*
 * Tests whether points, curves or patch sides coincide within a tolerance. TryConfusion settles
 * identical curves and shared members itself and hands the rest to TryConfusionWithLengthEngine,
 * which adapts the tolerance to the curve lengths and reports which curve is wholly covered.
 * AreOppositeSidesConfused turns two patch sides into temporary lines and requires both to be
 * covered. The curve operators run inside GevTkCompatCtx, and an error it returns is flushed,
 * printed and answered with 0.
 */
#include "KelM2TuvConfusionGeomTool.h"

#include <algorithm>
#include <memory>

#include "GevTkCompatCtx.h"
#include "KelCurve.h"
#include "KelEdgeCurve.h"
#include "KelEdgeCurveIterator.h"
#include "KelGeoFactory.h"
#include "KelGeoTypeCodes.h"
#include "KelM2TuvLengthGeomTool.h"
#include "KelM2TuvOperatorHold.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvPatchUtility.h"
#include "KelM2TuvSurfUtility.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"
#include "KelPLine.h"
#include "KelSurface.h"
#include "KelTryConfusionCrvCrv.h"

namespace {

// The confusion zone's limits are compared with the curves' own within this margin; the
// same margin keeps the lowered tolerance below the shorter curve's length.
constexpr double ZoneMargin = 1e-5;

// Looks up each member of the first curve in the second and stops at the first one found. Both
// curves must be non-null.
bool ShareAMember(const KelEdgeCurve* first, const KelEdgeCurve* second) {
  KelEdgeCurveIterator it(first);
  while (KelCurve* curve = it.Next())
    if (second->Locate(curve) > 0) return true;
  return false;
}

}  // namespace

bool KelM2TuvConfusionGeomTool::ArePatchParamsConfused(const KelM2TuvPatchParam& param1, const KelM2TuvPatchParam& param2,
                                                       double tolerance) {
  if (!param1.GetPatch() || !param2.GetPatch()) return false;
  // A point's place in space does not depend on its position word.
  const KelMathPoint p1 = param1.GetSurface()->EvalPoint(param1.GetSurParamRaw());
  const KelMathPoint p2 = param2.GetSurface()->EvalPoint(param2.GetSurParamRaw());
  // The comparison is strict, so a tolerance of 0 answers false even for identical points.
  return p1.DistanceTo(p2) < tolerance;
}

short KelM2TuvConfusionGeomTool::TryConfusion(const KelM2TuvTransferContext& context, KelCurve* curve1,
                                              KelCurve* curve2, double tolerance) {
  // The trace level is read at the first call only; a later change does not affect this method.
  static const bool traced = GetTraceLevel() != 0;
  if (!curve1 || !curve2) return 0;
  if (curve1 == curve2) return 1;
  // Both type tests must pass before the casts. A shared member answers 1 without any geometric
  // comparison.
  if (curve1->IsATypeOf(KelEdgeCurveTypeCode) && curve2->IsATypeOf(KelEdgeCurveTypeCode) &&
      ShareAMember(static_cast<KelEdgeCurve*>(curve1), static_cast<KelEdgeCurve*>(curve2)))
    return 1;
  const int confusion = TryConfusionWithLengthEngine(context, curve1, curve2, tolerance);
  if (traced) OutPrintf("TryConfusionWithLengthEngine returned confusion=%d\n", confusion);
  // The code may be 1, 2 or 3, so callers looking for any confusion must test for nonzero. A 1 can
  // mean the same curve, a shared member, or only the first curve covered.
  return static_cast<short>(confusion);
}

int KelM2TuvConfusionGeomTool::TryConfusionWithLengthEngine(const KelM2TuvTransferContext& context, KelCurve* curve1,
                                                            KelCurve* curve2, double tolerance) {
  if (!curve1 || !curve2) return 0;
  if (curve1 == curve2) return 3;
  // The operator is created in the first curve's factory; without one there is nothing to run, and
  // the answer is 0.
  KelGeoFactory* factory = curve1->GetContainer();
  if (!factory) return 0;
  // The same limits serve the length measure, the operator and the final zone test, so all three
  // speak of the same piece of curve.
  const KelCrvLimits limits1 = curve1->GetLimits();
  const KelCrvLimits limits2 = curve2->GetLimits();
  KelSoftwareConfiguration* configuration = context.SoftwareConfiguration();
  int confusion = 0;
  // The measures run inside the guarded block too: the exact length of a short curve may
  // fail, and this operation promises 0 then.
  KelError* error = GevTkCompatCtx([&] {
    short flag = 1;
    const double shorter = std::min(KelM2TuvLengthGeomTool::GetEstimatedLength(curve1, tolerance, flag, &limits1),
                                    KelM2TuvLengthGeomTool::GetEstimatedLength(curve2, tolerance, flag, &limits2));
    // Lengths 5 and 0.02 with tolerance 0.1 give 0.01999, while two long curves keep 0.1. A
    // shorter length of 0.00001 or less leaves nothing positive, and the code stays 0.
    const double used = std::min(tolerance, shorter - ZoneMargin);
    if (used <= 0) return;
    KelM2TuvOperatorHold<KelTryConfusionCrvCrv> op(
        KelCreateTryConfusionCrvCrv(factory, configuration, curve1, limits1, curve2, limits2, used));
    if (!op) return;
    op->Run();
    if (!op->GetConfusion()) return;
    // Only one pair of zones is fetched, so a curve covered piecewise by several zones does not
    // get its bit from their sum.
    KelCrvLimits zone1, zone2;
    op->NextConfusion(zone1, zone2);
    // If the zone runs from 0 to 4 on both curves, and the first has limits 0 to 10 and the second
    // 0 to 4, only bit 2 is set.
    if (zone1.IsContaining(limits1, ZoneMargin)) confusion |= 1;
    if (zone2.IsContaining(limits2, ZoneMargin)) confusion |= 2;
  });
  // A bit set before an error is dropped: the error path answers 0.
  if (!error) return confusion;
  error->Flush();
  ErrPrintCStr("KelM2TuvConfusionGeomTool::TryConfusionWithLengthEngine bug KelTryConfusionCrvCrv\n");
  return 0;
}

// Unlike the length variant it has no shortcut for the same curve twice, measures no length and
// reads no zones, so it cannot tell which curve is covered.
int KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine(const KelM2TuvTransferContext& context,
                                                               KelCurve* curve1, KelCurve* curve2, double tolerance) {
  if (!curve1 || !curve2) return 0;
  KelGeoFactory* factory = curve1->GetContainer();
  if (!factory) return 0;
  KelSoftwareConfiguration* configuration = context.SoftwareConfiguration();
  int confusion = 0;
  KelError* error = GevTkCompatCtx([&] {
    KelM2TuvOperatorHold<KelTryConfusionCrvCrv> op(KelCreateTryConfusionCrvCrv(
        factory, configuration, curve1, curve1->GetLimits(), curve2, curve2->GetLimits(), tolerance));
    if (!op) return;
    op->Run();
    confusion = op->GetConfusion();
  });
  if (!error) return confusion;
  error->Flush();
  ErrPrintCStr("KelM2TuvConfusionGeomTool::TryConfusionWithoutLengthEngine bug KelTryConfusionCrvCrv\n");
  return 0;
}

// The two indices may be equal: sides 1 and 3 of one patch test whether that patch closes on
// itself.
bool KelM2TuvConfusionGeomTool::AreOppositeSidesConfused(KelM2TuvSurface* surface, int i1, int s1, int i2, int s2,
                                                         double tolerance) {
  if (!surface) return false;
  KelM2TuvPatchService* service = surface->GetPatchService();
  // A null surface is an ordinary false, but a surface without its patch service is trapped.
  KEL_NULLTRAP(service);
  // Tested before the lines are built, so a wrong pair of sides creates no geometry.
  if (s1 != KelM2TuvSurfUtility::Opposite(s2)) return false;
  KelM2TuvPatch* patch1 = service->GetPatchFromIndex(i1);
  KelM2TuvPatch* patch2 = service->GetPatchFromIndex(i2);
  if (!patch1 || !patch2) return false;
  KelPLine* line1 = KelM2TuvPatchUtility::CreateSidePLine(patch1, s1);
  KelPLine* line2 = KelM2TuvPatchUtility::CreateSidePLine(patch2, s2);
  // A short side lying on part of a longer one gives 1 or 2, not 3, and is refused. If one line
  // could not be made, the test is skipped but the other line is still removed below.
  const bool confused =
      line1 && line2 && TryConfusionWithLengthEngine(surface->GetContext(), line1, line2, tolerance) == 3;
  // The side lines were made for this test only.
  for (KelPLine* line : {line1, line2})
    if (line && line->GetContainer()) line->GetContainer()->Remove(line);
  return confused;
}

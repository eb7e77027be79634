#pragma once

class KelCurve;
class KelM2TuvPatchParam;
class KelM2TuvSurface;
struct KelM2TuvTransferContext;

// Whether two pieces of geometry are the same: two patch parameters at one 3D point, two
// curves lying on each other, two opposite patch sides lying on each other (the closure of a
// surface on itself).
//
// Confusion codes of TryConfusionWithLengthEngine: 0 none; bit 1 the first curve lies wholly
// in the confusion zone, bit 2 the second; 3 both, and the same curve twice.
class KelM2TuvConfusionGeomTool {
 public:
  // True when both have a patch and their 3D points are closer than the tolerance.
  static bool ArePatchParamsConfused(const KelM2TuvPatchParam& param1, const KelM2TuvPatchParam& param2,
                                     double tolerance);
  // 0 when a curve is null; 1 for the same curve, or two edge curves sharing a member; else
  // the code of TryConfusionWithLengthEngine. The context gives the operators their software
  // configuration.
  static short TryConfusion(const KelM2TuvTransferContext& context, KelCurve* curve1, KelCurve* curve2, double tolerance);
  // The host curve/curve confusion over the curves' limits. The tolerance is lowered to just
  // below the shorter curve's length, so that a curve shorter than the tolerance is not
  // confused merely by being short; a curve shorter than every resolution is confused with
  // nothing but itself. A host error answers 0.
  static int TryConfusionWithLengthEngine(const KelM2TuvTransferContext& context, KelCurve* curve1, KelCurve* curve2,
                                          double tolerance);
  // The host operator's verdict (0 or 1) with the tolerance unchanged; 0 for a null curve, a
  // curve outside a factory or a host error.
  static int TryConfusionWithoutLengthEngine(const KelM2TuvTransferContext& context, KelCurve* curve1,
                                             KelCurve* curve2, double tolerance);
  // True when side s1 of patch i1 and side s2 of patch i2, which must be opposite, lie fully on
  // each other within the tolerance.
  static bool AreOppositeSidesConfused(KelM2TuvSurface* surface, int i1, int s1, int i2, int s2, double tolerance);
};

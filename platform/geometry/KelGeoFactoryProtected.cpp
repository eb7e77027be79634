/*
 * Makes the curves that are defined by other curves (a sequence of oriented members, two matched
 * curves, a curve with two p-curves) and hands them to the owning factory. Arguments are checked
 * first, then the object is built, its gap is compared with a tolerance where one applies, and
 * adoption comes last. Until then a KelRef holds the sim and merged curves, so an error on the way
 * releases them and leaves them out of the factory.
 */
#include "KelGeoFactoryProtected.h"

#include <cmath>
#include <sstream>

#include "KelGeoFactory.h"
#include "KelGeoOpScriptedResult.h"
#include "KelGeometricError.h"
#include "KelIntersectionCurve.h"
#include "KelMathSetOfPointsND.h"
#include "KelMergedCurve.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelSimCurve.h"

KelGeoFactoryProtected* KelGeoFactoryProtected::GetFactoryProtectedInterface(KelGeoFactory* factory) {
  return factory ? factory->GetProtectedInterface() : nullptr;
}

KelSimCurve* KelGeoFactoryProtected::CreateSimCurve(KelCurve* curve) {
  KEL_NULLTRAP(curve);
  KelRef<KelSimCurve> sim = KelRef<KelSimCurve>::Adopt(new KelSimCurve());
  // A single curve is taken with orientation 1 and has no neighbour to be apart from, so no gap is
  // tested.
  sim->Add(curve, 1);
  sim->Complete();
  return _factory->Adopt(sim.Detach());
}

KelSimCurve* KelGeoFactoryProtected::CreateSimCurve(const KelListPtrKelCurve& curves, const KelRawCollint& orientations,
                                                    double tolerance) {
  if (curves.Size() < 1 || orientations.Size() != curves.Size())
    KEL_GEOMETRIC_REQUEST_ERROR("sim curve without curves, or without one orientation per curve");
#ifdef KEL_GEO_OP_SCRIPTS
  if (KelGeoOpTakeScriptedNoCurve("KelSimCurve")) return nullptr;
#endif
  KelRef<KelSimCurve> sim = KelRef<KelSimCurve>::Adopt(new KelSimCurve());
  for (int i = 1; i <= curves.Size(); ++i) {
    KEL_NULLTRAP(curves[i]);
    sim->Add(curves[i], orientations[i]);
  }
  // Comes after the last Add and before the gap is read.
  sim->Complete();
  // A tolerance of zero or less skips the gap test.
  if (tolerance > 0 && sim->GetMaxGap() > tolerance) {
    std::ostringstream text;
    text << "sim curve members apart by " << sim->GetMaxGap() << ", above the tolerance " << tolerance;
    KEL_GEOMETRIC_REQUEST_ERROR(text.str());
  }
  return _factory->Adopt(sim.Detach());
}

namespace {

KelMergedCurve* MakeMerged(KelGeoFactory* factory, KelCurve* c1, KelCurve* c2,
                           const std::vector<std::pair<double, double>>& pairs, double tolerance) {
  KelRef<KelMergedCurve> merged = KelRef<KelMergedCurve>::Adopt(new KelMergedCurve(c1, c2, pairs));
  if (tolerance > 0 && merged->GetMaxGap() > tolerance) {
    std::ostringstream text;
    text << "merged curves apart by " << merged->GetMaxGap() << ", above the tolerance " << tolerance;
    KEL_GEOMETRIC_REQUEST_ERROR(text.str());
  }
  return factory->Adopt(merged.Detach());
}

}  // namespace

KelMergedCurve* KelGeoFactoryProtected::CreateMergedCurve(KelCurve* c1, KelCurve* c2) {
  KEL_NULLTRAP(c1);
  KEL_NULLTRAP(c2);
#ifdef KEL_GEO_OP_SCRIPTS
  if (KelGeoOpTakeScriptedNoCurve("KelMergedCurve")) return nullptr;
#endif
  KelMathPoint s1, e1, s2, e2;
  c1->GetStartPoint(s1);
  c1->GetEndPoint(e1);
  c2->GetStartPoint(s2);
  c2->GetEndPoint(e2);
  const KelCrvLimits& l1 = c1->GetLimits();
  const KelCrvLimits& l2 = c2->GetLimits();
  // Compares the end distances for both pairings to tell whether the curves run the same way. With
  // c1 from (0, 0, 0) to (10, 0, 0) and c2 the reverse, the sums are 20 and 0, so c1's low
  // parameter is paired with c2's high one. A tie, as when c1 is closed, counts as the same way.
  const bool same = s1.DistanceTo(s2) + e1.DistanceTo(e2) <= s1.DistanceTo(e2) + e1.DistanceTo(s2);
  std::vector<std::pair<double, double>> pairs = {{l1.GetLow(), same ? l2.GetLow() : l2.GetHigh()},
                                                  {l1.GetHigh(), same ? l2.GetHigh() : l2.GetLow()}};
  // The negative tolerance turns off the gap test in MakeMerged.
  return MakeMerged(_factory, c1, c2, pairs, -1.0);
}

KelMergedCurve* KelGeoFactoryProtected::CreateMergedCurve(KelCurve* c1, const KelCrvLimits& limits1, KelCurve* c2,
                                                          const KelCrvLimits& limits2,
                                                          const KelMathSetOfPointsND& points, double tolerance) {
  KEL_NULLTRAP(c1);
  KEL_NULLTRAP(c2);
  if (points.GetDimension() != 2) KEL_GEOMETRIC_REQUEST_ERROR("merged curve correspondence not of dimension 2");
  // The slack grows with the limits: lengths 4 and 5 give ten times the parametric epsilon.
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon() * (1.0 + limits1.GetLength() + limits2.GetLength());
  std::vector<std::pair<double, double>> pairs;
  for (int k = 1; k <= points.GetNumberOfPoints(); ++k) {
    // Points count from 1 but coordinates from 0: coordinate 0 is the parameter on c1, coordinate
    // 1 the one on c2.
    KelCrvParam t1(points.GetCoord(k, 0)), t2(points.GetCoord(k, 1));
    if (!limits1.IsContaining(t1, eps) || !limits2.IsContaining(t2, eps))
      KEL_GEOMETRIC_REQUEST_ERROR("merged curve correspondence outside the limits");
    pairs.emplace_back(t1.GetParam(), t2.GetParam());
  }
  return MakeMerged(_factory, c1, c2, pairs, tolerance);
}

KelIntersectionCurve* KelGeoFactoryProtected::CreateIntersectionCurve(KelCurve* curve, KelPCurve* pcurve1,
                                                                      KelPCurve* pcurve2) {
  KEL_NULLTRAP(curve);
  KEL_NULLTRAP(pcurve1);
  KEL_NULLTRAP(pcurve2);
  // Adopted at once without a KelRef, since no check that could fail stands between construction
  // and adoption.
  return _factory->Adopt(new KelIntersectionCurve(curve, pcurve1, pcurve2));
}

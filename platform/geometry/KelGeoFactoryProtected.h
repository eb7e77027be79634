#pragma once
#include "KelCrvLimits.h"
#include "KelListPtrs.h"
#include "KelRawCollVal.h"

class KelCurve;
class KelGeoFactory;
class KelIntersectionCurve;
class KelMathSetOfPointsND;
class KelMergedCurve;
class KelPCurve;
class KelSimCurve;

// The protected interface of a geometric factory: the makers of edge curves, which only
// the modeler's own layers call. One lives with each factory; what it makes goes into that
// factory (the pointers answered are borrowed from it).
class KelGeoFactoryProtected {
 public:
  // The interface of the factory; null for a null factory.
  static KelGeoFactoryProtected* GetFactoryProtectedInterface(KelGeoFactory* factory);
  explicit KelGeoFactoryProtected(KelGeoFactory* factory) : _factory(factory) {}
  KelGeoFactory* GetFactory() const { return _factory; }

  // A sim curve of the single curve, in its direction.
  KelSimCurve* CreateSimCurve(KelCurve* curve);
  // A sim curve of the curves with their orientations (as many as curves, each 1 or -1),
  // whose members lie within tolerance of the first one (else a host error).
  KelSimCurve* CreateSimCurve(const KelListPtrKelCurve& curves, const KelRawCollint& orientations,
                              double tolerance);
  // The merged curve of two curves matched end to end over their current limits, in the
  // sense that brings their ends nearest.
  KelMergedCurve* CreateMergedCurve(KelCurve* c1, KelCurve* c2);
  // The merged curve of two curves over the given limits, matched by the points (t1, t2)
  // of dimension 2. With a positive tolerance, a largest gap above it is refused with a
  // host error; a negative tolerance asks for no check.
  KelMergedCurve* CreateMergedCurve(KelCurve* c1, const KelCrvLimits& limits1, KelCurve* c2,
                                    const KelCrvLimits& limits2, const KelMathSetOfPointsND& points,
                                    double tolerance);
  // The intersection curve of a 3D curve and its two p-curves, of the same parameter.
  KelIntersectionCurve* CreateIntersectionCurve(KelCurve* curve, KelPCurve* pcurve1, KelPCurve* pcurve2);

 private:
  KelGeoFactory* _factory;
};

#pragma once
#include "KelCrvLimits.h"
#include "KelMathPoint2D.h"
#include "KelMathTransformation1D.h"

class KelGeoFactory;
class KelPCurve;
class KelSurface;

// An affine map of a parameter plane: (u, v) -> M (u, v) + (tu, tv). The default is the
// identity.
struct KelMathAffineMap2D {
  double m[2][2] = {{1, 0}, {0, 1}};
  double tu = 0, tv = 0;
  KelMathPoint2D operator*(const KelMathPoint2D& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + tu, m[1][0] * p.x + m[1][1] * p.y + tv};
  }
  KelMathVector2D operator*(const KelMathVector2D& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y};
  }
};

// The image of a p-curve under an affine map of its parameter plane, as a p-curve of the
// target surface made in the factory, and the map of its parameter: the image at
// oParamMap(t) is the map of the p-curve at t; the image's current limits are the mapped
// current limits. A p-line's image is a p-line (its parameter, the length, scales with the
// map), a NURBS p-curve's image a NURBS p-curve of the mapped poles (same parameter). A
// p-curve of another kind has no image of the same kind under a general affine map: the
// answer is null then, as for a p-line that the map crushes to a point.
KelPCurve* KelMakePCurveAffineImage(KelGeoFactory* factory, const KelPCurve* pcurve, KelSurface* target,
                                    const KelMathAffineMap2D& map, KelMathTransformation1D& oParamMap);

// A p-curve of the same parameter-plane geometry as the p-curve, on the target surface (whose
// parametrisation the caller knows to be the same), with its parameter and the given limits,
// made in the factory. A p-line gives the p-line between its points at the two limits.
KelPCurve* KelMakePCurveStretchOn(KelGeoFactory* factory, const KelPCurve* pcurve, KelSurface* target,
                                  const KelCrvLimits& limits);

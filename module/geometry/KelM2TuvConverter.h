#pragma once
#include <cstdint>
#include <optional>

#include "KelListPtrs.h"
#include "KelMathTransformation1D.h"

class KelCurve;
class KelGeoFactory;
class KelPCurve;
class KelSurface;

// The geometry converter of a surface built by a surface converter: cuts a NURBS surface into
// the grid of its C2 pieces (any other surface stays whole) and brings the p-curves of that
// surface onto the pieces as C2 p-curves. The result is computed once and kept.
class KelM2TuvConverter {
 public:
  // Either transformation may be null; a given one is copied.
  KelM2TuvConverter(KelGeoFactory* factory, KelSurface* surface, const KelMathTransformation1D* transformationU,
                    const KelMathTransformation1D* transformationV);
  KelM2TuvConverter(const KelM2TuvConverter&) = default;
  KelM2TuvConverter& operator=(const KelM2TuvConverter&) = default;
  virtual ~KelM2TuvConverter();

  void SetSurfaceOptimiseContinuitiesTolerances(double tolerance, int option);
  void SetCurveOptimiseContinuitiesTolerances(double tolerance, int option);
  void SetObjectiveContinuity(int continuity) { _objectiveContinuity = continuity; }
  int GetObjectiveContinuity() const { return _objectiveContinuity; }

  // The C2 pieces of the surface, piece (i, j) at position i * nv + j + 1. A missing surface
  // is the host's null trap.
  void ConvertToValidSurfaces(uint64_t key, KelListPtrKelSurface& pieces, int& nu, int& nv);
  // Appends the C2 p-curves that stand for a p-curve of the converter's surface on its pieces
  // and answers how many were appended: 0 for a null p-curve, one on another surface, or one
  // that leaves the pieces. The pieces keep the surface's parametrisation, so a p-curve keeps
  // its parameter-plane geometry on them: on a grid of one piece any p-curve is carried over;
  // on a larger grid a p-line is cut where it crosses from piece to piece.
  int ConvertToValidPCurves(uint64_t key, KelPCurve* pcurve, KelListPtrKelPCurve& pcurves);
  // Appends the C2 pieces of the p-curve on its own surface; answers how many.
  int ConvertToC2PCurves(KelPCurve* pcurve, KelListPtrKelPCurve& pcurves);

  // The C2 pieces of a curve or p-curve, made in the factory: a NURBS-like curve is cut by the
  // host's multi-form converter after its continuities were raised within tolerance (with
  // option on, every break may stay); any other curve is C2 already and stands for itself.
  // Nothing is converted under "NewNurbsTransfer".
  static void ConvertCurveToC2(KelGeoFactory* factory, KelCurve* curve, double tolerance, int option,
                               KelListPtrKelCurve& pieces);
  static bool IsNurbsLike(const KelCurve* curve);

 private:
  // The converter's factory, or the one of the p-curve when the converter has none.
  KelGeoFactory* FactoryFor(const KelPCurve* pcurve) const;

  // The pieces of p-curve, a C2 p-curve of the surface, appended to onPieces; false when some
  // part of it is on no piece (the host's KelPutPCurveOnPieces).
  bool PutOnPieces(KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                   KelListPtrKelPCurve& onPieces) const;

  KelGeoFactory* _factory;  // not owned
  KelSurface* _surface;     // not owned
  double _surfaceTolerance;
  double _curveTolerance;
  int _surfaceOption = 0;
  int _curveOption = 0;
  KelListPtrKelSurface _pieces;
  int _nu = 0;
  int _nv = 0;
  std::optional<KelMathTransformation1D> _transformationU;
  std::optional<KelMathTransformation1D> _transformationV;
  int _objectiveContinuity = 2;
};

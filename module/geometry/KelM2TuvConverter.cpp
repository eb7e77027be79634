/*
 * Cuts a surface into a grid of C2 pieces and carries p-curves of that surface onto the grid. The
 * first successful surface conversion fills a kept list and its grid size, and later calls copy
 * these out, so surface tolerances have to be set before it. A p-curve passes through two stages:
 * it is cut into C2 p-curves on its own surface, then these are put on the pieces. The p-curve
 * path asks for the surface pieces itself, so a caller may start with either conversion.
 */
#include "KelM2TuvConverter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KelFrFNurbsBipar.h"
#include "KelFrFNurbsMultiForm.h"
#include "KelGeoFactory.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelNurbsSurface.h"
#include "KelPCurve.h"
#include "KelPCurveOnPieces.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

namespace {

// Without a factory the tolerance is 0, which also switches off the raising of surface
// continuities, since that step needs a positive tolerance.
double ResolutionOf(const KelGeoFactory* factory) { return factory ? factory->GetResolution() : 0.0; }

std::optional<KelMathTransformation1D> CopyOf(const KelMathTransformation1D* transformation) {
  if (!transformation) return std::nullopt;
  return *transformation;
}

}  // namespace

KelM2TuvConverter::KelM2TuvConverter(KelGeoFactory* factory, KelSurface* surface,
                                     const KelMathTransformation1D* transformationU,
                                     const KelMathTransformation1D* transformationV)
    : _factory(factory),
      _surface(surface),
      _surfaceTolerance(ResolutionOf(factory)),
      _curveTolerance(ResolutionOf(factory)),
      _transformationU(CopyOf(transformationU)),
      _transformationV(CopyOf(transformationV)) {}

KelM2TuvConverter::~KelM2TuvConverter() {
  _factory = nullptr;
  _surface = nullptr;
}

void KelM2TuvConverter::SetSurfaceOptimiseContinuitiesTolerances(double tolerance, int option) {
  _surfaceTolerance = tolerance;
  _surfaceOption = option;
}

void KelM2TuvConverter::SetCurveOptimiseContinuitiesTolerances(double tolerance, int option) {
  _curveTolerance = tolerance;
  _curveOption = option;
}

void KelM2TuvConverter::ConvertToValidSurfaces(uint64_t, KelListPtrKelSurface& pieces, int& nu, int& nv) {
  // A grid of 0 by 0 marks that nothing is kept yet. A run that yields no grid, as for a NURBS
  // surface under NewNurbsTransfer, leaves the mark in place, and the next call tries again.
  if (_nu == 0 && _nv == 0) {
    KEL_NULLTRAP(_surface);
    if (!_surface->IsATypeOf(KelNurbsSurfaceTypeCode)) {
      _pieces.Append(_surface);
      _nu = _nv = 1;
    } else if (KelM2TuvVars::NewNurbsTransfer == 0) {
      KelFrFNurbsBipar bipar(nullptr, static_cast<KelNurbsSurface*>(_surface), nullptr, KelGetDefaultTolerance());
      // Raising continuities moves the surface; a closed one would open at its seam.
      if (_surfaceTolerance > 0.0 && !_surface->IsClosedU() && !_surface->IsClosedV())
        bipar.OptimiseContinuities(_surfaceTolerance, _surfaceOption);
      int cutU = 0, cutV = 0;
      std::unique_ptr<KelSurface*[]> cut(bipar.ConvertToC2NurbsSurfaces(_factory, cutU, cutV));
      // The array counts from 0 and the list from 1: in a grid of 2 by 3, piece (1, 2) is k = 1 *
      // 3 + 2 = 5 and lands at position 6. The smart pointer frees just the array, not the
      // surfaces it points to.
      for (int k = 0; k < cutU * cutV; ++k) _pieces.Append(cut[static_cast<size_t>(k)]);
      _nu = cutU;
      _nv = cutV;
    }
  }
  pieces = _pieces;
  nu = _nu;
  nv = _nv;
}

int KelM2TuvConverter::ConvertToValidPCurves(uint64_t key, KelPCurve* pcurve, KelListPtrKelPCurve& pcurves) {
  if (!pcurve || !_surface || pcurve->GetSurface() != _surface) return 0;
  KelListPtrKelSurface pieces;
  int nu = 0, nv = 0;
  ConvertToValidSurfaces(key, pieces, nu, nv);
  if (nu * nv == 0) return 0;
  // A surface that stays whole is its own piece: the p-curve stays on it.
  if (nu * nv == 1 && pieces[1] == _surface) return ConvertToC2PCurves(pcurve, pcurves);
  // Results are gathered in a local list first, so when one p-curve cannot be placed the caller's
  // list stays as it was.
  KelListPtrKelPCurve onSurface, onPieces;
  ConvertToC2PCurves(pcurve, onSurface);
  for (int i = 1; i <= onSurface.Size(); ++i)
    if (!PutOnPieces(onSurface[i], pieces, nu, nv, onPieces)) return 0;
  pcurves.Append(onPieces);
  return onPieces.Size();
}

bool KelM2TuvConverter::PutOnPieces(KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                                    KelListPtrKelPCurve& onPieces) const {
  return KelPutPCurveOnPieces(FactoryFor(pcurve), pcurve, pieces, nu, nv, onPieces);
}

int KelM2TuvConverter::ConvertToC2PCurves(KelPCurve* pcurve, KelListPtrKelPCurve& pcurves) {
  if (!pcurve) return 0;
  KelListPtrKelCurve pieces;
  ConvertCurveToC2(FactoryFor(pcurve), pcurve, _curveTolerance, _curveOption, pieces);
  // The multi-form converter gives p-curves for a p-curve.
  for (int i = 1; i <= pieces.Size(); ++i) pcurves.Append(static_cast<KelPCurve*>(pieces[i]));
  return pieces.Size();
}

// The p-curve is read only when the converter has no factory; in that case it must not be null.
KelGeoFactory* KelM2TuvConverter::FactoryFor(const KelPCurve* pcurve) const {
  return _factory ? _factory : pcurve->GetContainer();
}

bool KelM2TuvConverter::IsNurbsLike(const KelCurve* curve) {
  return curve && (curve->IsATypeOf(KelNurbsCurveTypeCode) || curve->IsATypeOf(KelPNurbsTypeCode));
}

void KelM2TuvConverter::ConvertCurveToC2(KelGeoFactory* factory, KelCurve* curve, double tolerance, int option,
                                         KelListPtrKelCurve& pieces) {
  KEL_NULLTRAP(curve);
  if (!IsNurbsLike(curve)) {
    pieces.Append(curve);
    return;
  }
  KelFrFNurbsMultiForm multiForm(nullptr, curve, nullptr, KelGetDefaultTolerance());
  // A curve of n arcs has n - 1 inner joints: with 4 arcs and the option on, 3 breaks may stay;
  // with the option off, none may.
  const int allowedBreaks = option ? multiForm.GetNumberOfArcs() - 1 : 0;
  if (KelM2TuvVars::NewNurbsTransfer != 0) return;
  multiForm.OptimiseContinuities(tolerance, allowedBreaks, 0, nullptr, 0);
  int count = 0;
  std::unique_ptr<KelCurve*[]> cut(multiForm.ConvertToC2NurbsCurves(factory, count, 0.0));
  for (int i = 0; i < count; ++i) pieces.Append(cut[static_cast<size_t>(i)]);
}

#include "KelM2TuvConverter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KelFrFNurbsBipar.h"
#include "KelFrFNurbsMultiForm.h"
#include "KelGeoFactory.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelNurbsSurface.h"
#include "KelPCurve.h"
#include "KelPCurveAffineImage.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

namespace {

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
  KelListPtrKelPCurve onSurface, onPieces;
  ConvertToC2PCurves(pcurve, onSurface);
  for (int i = 1; i <= onSurface.Size(); ++i)
    if (!PutOnPieces(onSurface[i], pieces, nu, nv, onPieces)) return 0;
  pcurves.Append(onPieces);
  return onPieces.Size();
}

bool KelM2TuvConverter::PutOnPieces(KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                                    KelListPtrKelPCurve& onPieces) const {
  if (pcurve->IsATypeOf(KelPLineTypeCode)) return CutPLineOnPieces(pcurve, pieces, nu, nv, onPieces);
  if (nu * nv != 1) return CutPCurveOnPieces(pcurve, pieces, nu, nv, onPieces);
  KelMathTransformation1D parameterMap;
  KelPCurve* image = KelMakePCurveAffineImage(FactoryFor(pcurve), pcurve, pieces[1], KelMathAffineMap2D(), parameterMap);
  if (!image) return false;
  onPieces.Append(image);
  return true;
}

bool KelM2TuvConverter::CutPLineOnPieces(KelPCurve* pline, const KelListPtrKelSurface& pieces, int nu, int nv,
                                         KelListPtrKelPCurve& onPieces) const {
  const KelSurParam start = pline->EvalSurParam(pline->GetStartParam());
  const KelSurParam end = pline->EvalSurParam(pline->GetEndParam());
  const double du = end.GetParamU() - start.GetParamU(), dv = end.GetParamV() - start.GetParamV();
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon();
  // Cuts closer to an end than this would make pieces shorter than a p-line can be.
  const double fractionEps = 10.0 * eps / std::max(std::hypot(du, dv), eps);
  auto piece = [&](int i, int j) { return pieces[i * nv + j + 1]; };
  std::vector<double> cuts = {0.0, 1.0};
  auto addCut = [&](double along, double from, double bound) {
    if (std::fabs(along) <= eps) return;
    const double s = (bound - from) / along;
    if (s > fractionEps && s < 1.0 - fractionEps) cuts.push_back(s);
  };
  for (int i = 1; i < nu; ++i) addCut(du, start.GetParamU(), piece(i, 0)->GetLimits().GetLowU());
  for (int j = 1; j < nv; ++j) addCut(dv, start.GetParamV(), piece(0, j)->GetLimits().GetLowV());
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= fractionEps; }),
             cuts.end());
  cuts.back() = 1.0;
  auto at = [&](double s) { return KelSurParam(start.GetParamU() + s * du, start.GetParamV() + s * dv); };
  // The row (or column) whose span holds the value; -1 when none does.
  auto find = [&](int count, double value, bool alongU) {
    for (int k = 0; k < count; ++k) {
      const KelSurLimits& limits = (alongU ? piece(k, 0) : piece(0, k))->GetLimits();
      const double low = alongU ? limits.GetLowU() : limits.GetLowV();
      const double high = alongU ? limits.GetHighU() : limits.GetHighV();
      if (value >= low - eps && value <= high + eps) return k;
    }
    return -1;
  };
  KelListPtrKelPCurve cut;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const KelSurParam middle = at(0.5 * (cuts[k] + cuts[k + 1]));
    const int i = find(nu, middle.GetParamU(), true), j = find(nv, middle.GetParamV(), false);
    if (i < 0 || j < 0) return false;
    cut.Append(FactoryFor(pline)->CreatePLine(piece(i, j), at(cuts[k]), at(cuts[k + 1])));
  }
  onPieces.Append(cut);
  return true;
}

bool KelM2TuvConverter::CutPCurveOnPieces(KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                                          KelListPtrKelPCurve& onPieces) const {
  KelGeoFactory* factory = FactoryFor(pcurve);
  KelSurface* surface = pcurve->GetSurface();
  const KelSurLimits& box = surface->GetLimits();
  const KelCrvLimits& limits = pcurve->GetLimits();
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon() * std::max(1.0, std::fabs(limits.GetLength()));
  auto piece = [&](int i, int j) { return pieces[i * nv + j + 1]; };
  std::vector<double> cuts = {limits.GetLow(), limits.GetHigh()};
  auto addCut = [&](double t) {
    if (t > limits.GetLow() + eps && t < limits.GetHigh() - eps) cuts.push_back(t);
  };
  // The crossings of the p-curve with one iso line of the surface, and the ends of the
  // stretches where it runs along it.
  auto crossIso = [&](const KelSurParam& from, const KelSurParam& to) {
    KelPLine* iso = factory->CreatePLine(surface, from, to);
    std::unique_ptr<KelIntersectionPCrvPCrv, void (*)(KelIntersectionPCrvPCrv*)> op(
        KelCreateIntersection(factory, nullptr, pcurve, &limits, iso, nullptr),
        [](KelIntersectionPCrvPCrv* o) { o->Remove(); });
    if (op) {
      op->Run();
      for (int k = 1; k <= op->GetNumberOfPoints(); ++k) addCut(op->GetPointParam(k, pcurve).GetParam());
      for (int k = 1; k <= op->GetNumberOfConfusions(); ++k) {
        op->SetCurrentConfusion(k);
        const KelCrvLimits along = op->GetConfusionLimits(pcurve);
        addCut(along.GetLow());
        addCut(along.GetHigh());
      }
    }
    factory->Remove(iso);
  };
  for (int i = 1; i < nu; ++i) {
    const double u = piece(i, 0)->GetLimits().GetLowU();
    crossIso({u, box.GetLowV()}, {u, box.GetHighV()});
  }
  for (int j = 1; j < nv; ++j) {
    const double v = piece(0, j)->GetLimits().GetLowV();
    crossIso({box.GetLowU(), v}, {box.GetHighU(), v});
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= eps; }), cuts.end());
  cuts.back() = limits.GetHigh();
  const double pareps = KelGetDefaultTolerance().GetParametricEpsilon();
  // The row (or column) whose span holds the value; -1 when none does.
  auto find = [&](int count, double value, bool alongU) {
    for (int k = 0; k < count; ++k) {
      const KelSurLimits& span = (alongU ? piece(k, 0) : piece(0, k))->GetLimits();
      const double low = alongU ? span.GetLowU() : span.GetLowV();
      const double high = alongU ? span.GetHighU() : span.GetHighV();
      if (value >= low - pareps && value <= high + pareps) return k;
    }
    return -1;
  };
  KelListPtrKelPCurve cut;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const KelSurParam middle = pcurve->EvalSurParam(KelCrvParam(0.5 * (cuts[k] + cuts[k + 1])));
    const int i = find(nu, middle.GetParamU(), true), j = find(nv, middle.GetParamV(), false);
    if (i < 0 || j < 0) return false;
    cut.Append(KelMakePCurveStretchOn(factory, pcurve, piece(i, j), KelCrvLimits(cuts[k], cuts[k + 1])));
  }
  onPieces.Append(cut);
  return true;
}

int KelM2TuvConverter::ConvertToC2PCurves(KelPCurve* pcurve, KelListPtrKelPCurve& pcurves) {
  if (!pcurve) return 0;
  KelListPtrKelCurve pieces;
  ConvertCurveToC2(FactoryFor(pcurve), pcurve, _curveTolerance, _curveOption, pieces);
  // The multi-form converter gives p-curves for a p-curve.
  for (int i = 1; i <= pieces.Size(); ++i) pcurves.Append(static_cast<KelPCurve*>(pieces[i]));
  return pieces.Size();
}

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
  const int allowedBreaks = option ? multiForm.GetNumberOfArcs() - 1 : 0;
  if (KelM2TuvVars::NewNurbsTransfer != 0) return;
  multiForm.OptimiseContinuities(tolerance, allowedBreaks, 0, nullptr, 0);
  int count = 0;
  std::unique_ptr<KelCurve*[]> cut(multiForm.ConvertToC2NurbsCurves(factory, count, 0.0));
  for (int i = 0; i < count; ++i) pieces.Append(cut[static_cast<size_t>(i)]);
}

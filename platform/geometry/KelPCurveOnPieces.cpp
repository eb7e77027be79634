/*
 * Splits a p-curve into stretches that each lie on one piece of a grid of surfaces. A p-line is
 * cut by plain proportion, another p-curve by intersecting it with the inner iso lines, and on a
 * single piece it is carried over by an identity map. Both cutters gather cut values, sort them,
 * merge close ones, and place each stretch by its middle. The caller's list is extended only once
 * every stretch has found its piece.
 */
#include "KelPCurveOnPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "KelGeoFactory.h"
#include "KelIntersectionPCrvPCrv.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPCurveAffineImage.h"
#include "KelPLine.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelTolerance.h"

namespace {

bool CutPLineOnPieces(KelGeoFactory* factory, KelPCurve* pline, const KelListPtrKelSurface& pieces, int nu, int nv,
                      KelListPtrKelPCurve& onPieces) {
  const KelSurParam start = pline->EvalSurParam(pline->GetStartParam());
  const KelSurParam end = pline->EvalSurParam(pline->GetEndParam());
  const double du = end.GetParamU() - start.GetParamU(), dv = end.GetParamV() - start.GetParamV();
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon();
  // Cuts closer to an end than this would make pieces shorter than a p-line can be.
  const double fractionEps = 10.0 * eps / std::max(std::hypot(du, dv), eps);
  // The list counts from 1 and runs through the columns first: with nv = 3, piece (1, 2) is at 1 *
  // 3 + 2 + 1 = 6.
  auto piece = [&](int i, int j) { return pieces[i * nv + j + 1]; };
  std::vector<double> cuts = {0.0, 1.0};
  auto addCut = [&](double along, double from, double bound) {
    // A line that hardly moves in this direction crosses no bound, and dividing by its extent
    // would be meaningless.
    if (std::fabs(along) <= eps) return;
    const double s = (bound - from) / along;
    if (s > fractionEps && s < 1.0 - fractionEps) cuts.push_back(s);
  };
  // Row 0 is skipped because its low bound is the grid's outer edge. A line from u = 1 to u = 5
  // meets a bound at u = 2 at the fraction (2 - 1) / 4 = 0.25.
  for (int i = 1; i < nu; ++i) addCut(du, start.GetParamU(), piece(i, 0)->GetLimits().GetLowU());
  for (int j = 1; j < nv; ++j) addCut(dv, start.GetParamV(), piece(0, j)->GetLimits().GetLowV());
  std::sort(cuts.begin(), cuts.end());
  // A line through a grid corner yields the same fraction from both directions; left in, the pair
  // would ask for a p-line of no length.
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= fractionEps; }),
             cuts.end());
  // The merge keeps the earlier of two close values, so the last cut is set back to the exact end.
  cuts.back() = 1.0;
  auto at = [&](double s) { return KelSurParam(start.GetParamU() + s * du, start.GetParamV() + s * dv); };
  // The row (or column) whose span holds the value; -1 when none does.
  auto find = [&](int count, double value, bool alongU) {
    for (int k = 0; k < count; ++k) {
      const KelSurLimits& limits = (alongU ? piece(k, 0) : piece(0, k))->GetLimits();
      const double low = alongU ? limits.GetLowU() : limits.GetLowV();
      const double high = alongU ? limits.GetHighU() : limits.GetHighV();
      // The first match wins, so a value on a shared bound goes to the lower index.
      if (value >= low - eps && value <= high + eps) return k;
    }
    return -1;
  };
  KelListPtrKelPCurve cut;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    // The ends of a stretch may sit on a bound shared by two pieces; its middle tells which one
    // holds it.
    const KelSurParam middle = at(0.5 * (cuts[k] + cuts[k + 1]));
    const int i = find(nu, middle.GetParamU(), true), j = find(nv, middle.GetParamV(), false);
    if (i < 0 || j < 0) return false;
    cut.Append(factory->CreatePLine(piece(i, j), at(cuts[k]), at(cuts[k + 1])));
  }
  onPieces.Append(cut);
  return true;
}

bool CutPCurveOnPieces(KelGeoFactory* factory, KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                       KelListPtrKelPCurve& onPieces) {
  KelSurface* surface = pcurve->GetSurface();
  const KelSurLimits& box = surface->GetLimits();
  const KelCrvLimits& limits = pcurve->GetLimits();
  // The tolerance grows with the parameter range but never drops below one epsilon: a length of 50
  // gives 50 epsilons, a length of 0.2 gives one.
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
    // The operator is disposed of through its own Remove, hence the custom deleter.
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
    // The iso line serves only this intersection, so it is taken out of the factory again.
    factory->Remove(iso);
  };
  for (int i = 1; i < nu; ++i) {
    const double u = piece(i, 0)->GetLimits().GetLowU();
    // The iso line spans the whole surface box, so that it meets the p-curve wherever it crosses
    // this bound.
    crossIso({u, box.GetLowV()}, {u, box.GetHighV()});
  }
  for (int j = 1; j < nv; ++j) {
    const double v = piece(0, j)->GetLimits().GetLowV();
    crossIso({box.GetLowU(), v}, {box.GetHighU(), v});
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end(), [&](double a, double b) { return b - a <= eps; }), cuts.end());
  cuts.back() = limits.GetHigh();
  // Unlike eps, this is not scaled: it compares surface parameters, not values of the curve's
  // parameter.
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
    // The midpoint is taken in the curve's parameter and evaluated on the curve, since the chord
    // between two cuts may leave the piece.
    const KelSurParam middle = pcurve->EvalSurParam(KelCrvParam(0.5 * (cuts[k] + cuts[k + 1])));
    const int i = find(nu, middle.GetParamU(), true), j = find(nv, middle.GetParamV(), false);
    if (i < 0 || j < 0) return false;
    // The curve's parameter carries over: limits 0 to 10 cut at 4 give stretches with limits 0 to
    // 4 and 4 to 10.
    cut.Append(KelMakePCurveStretchOn(factory, pcurve, piece(i, j), KelCrvLimits(cuts[k], cuts[k + 1])));
  }
  onPieces.Append(cut);
  return true;
}

}  // namespace

bool KelPutPCurveOnPieces(KelGeoFactory* factory, KelPCurve* pcurve, const KelListPtrKelSurface& pieces, int nu, int nv,
                          KelListPtrKelPCurve& onPieces) {
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(pcurve);
  // P-lines take this path even on a single piece, where no inner bound exists and one p-line
  // results.
  if (pcurve->IsATypeOf(KelPLineTypeCode)) return CutPLineOnPieces(factory, pcurve, pieces, nu, nv, onPieces);
  if (nu * nv != 1) return CutPCurveOnPieces(factory, pcurve, pieces, nu, nv, onPieces);
  KelMathTransformation1D parameterMap;
  KelPCurve* image = KelMakePCurveAffineImage(factory, pcurve, pieces[1], KelMathAffineMap2D(), parameterMap);
  // No image exists when the curve under its trims is not a B-spline.
  if (!image) return false;
  onPieces.Append(image);
  return true;
}

/*
 * Puts a curve, in space or on a surface, into B-spline form and cuts that form into C2 pieces.
 * The constructor fills one of two kernel curves, and the later methods choose their branch by
 * whether the 3D one is null; templates carry the same algorithm for both dimensions.
 * OptimiseContinuities changes the held curve in place, and the breaks are computed again at each
 * call, so it has to come before the cutting to reduce the number of pieces. MakeC2Pieces chains
 * these steps for a curve that may need cutting.
 */
#include "KelFrFNurbsMultiForm.h"

#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Conic.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <functional>
#include <vector>

#include "KelBasicCurve.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelNurbsBreaks.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelRef.h"
#include "KelSurface.h"

// After construction exactly one of the two curves is set, and the surface goes with the 2D one.
// The methods rely on this: a null curve3d means that curve2d can be used.
struct KelFrFNurbsMultiForm::Rep {
  Handle(Geom_BSplineCurve) curve3d;    // for a 3D curve
  Handle(Geom2d_BSplineCurve) curve2d;  // for a p-curve, with its surface
  KelRef<KelSurface> surface;
  double zero = 0;  // the smallest deformation told apart from none
};

namespace {

// The NURBS form of a kernel curve over [first, last]: conics in their quasi-angular form
// (the default rational form of a conic has double knots, so it is only C1), lines, Bezier
// and B-spline curves exactly, other curves by a C2 approximation within the tolerance.
template <class BSpline, class Curve, class Trimmed, class Conic, class Line, class Bezier, class Convert,
          class Approx>
opencascade::handle<BSpline> NurbsForm(const opencascade::handle<Curve>& curve, double first, double last,
                                       double tolerance) {
  // The downcast gives null for any other kind of curve, so it serves as the test for a B-spline.
  opencascade::handle<BSpline> nurbs = opencascade::handle<BSpline>::DownCast(curve);
  if (!nurbs.IsNull()) {
    // Copied because the steps below, and later the knot removals, work in place; the source curve
    // keeps its own geometry.
    nurbs = opencascade::handle<BSpline>::DownCast(nurbs->Copy());
    if (nurbs->IsPeriodic()) nurbs->SetNotPeriodic();
    // Made non-periodic, or given so, a B-spline may keep unclamped knots beyond its range:
    // it is clamped to its range, which keeps its geometry and its parameter.
    const bool unclamped = nurbs->FirstUKnotIndex() != 1 || nurbs->LastUKnotIndex() != nurbs->NbKnots();
    // Cuts to the part common to both ranges: a B-spline over 0 to 5 asked for -1 to 3 gives 0 to
    // 3. A clamped one inside the asked range is left as it is.
    if (unclamped || first > nurbs->FirstParameter() || last < nurbs->LastParameter())
      nurbs->Segment(std::max(first, nurbs->FirstParameter()), std::min(last, nurbs->LastParameter()));
    return nurbs;
  }
  // The conversions need a bounded curve, and a line has no ends of its own.
  opencascade::handle<Trimmed> trimmed = new Trimmed(curve, first, last);
  if (curve->IsKind(STANDARD_TYPE(Conic))) return Convert::CurveToBSplineCurve(trimmed, Convert_QuasiAngular);
  // Both give a single polynomial span, so they bring no interior knot and no break.
  if (curve->IsKind(STANDARD_TYPE(Line)) || curve->IsKind(STANDARD_TYPE(Bezier)))
    return Convert::CurveToBSplineCurve(trimmed);
  // At most 64 spans, of degree 9 at most.
  Approx approx(trimmed, tolerance, GeomAbs_C2, 64, 9);
  if (!approx.HasResult()) KEL_GEOMETRIC_REQUEST_ERROR("curve without a NURBS form");
  return approx.Curve();
}

template <class BSpline>
std::vector<int> Breaks(const opencascade::handle<BSpline>& nurbs) {
  return KelNurbsBreaks(nurbs->Degree(), nurbs->Multiplicities(), nurbs->FirstUKnotIndex(), nurbs->LastUKnotIndex());
}

// Cuts at the breaks and hands each piece to make with its start and end parameters, which are
// those of the whole curve. Only make differs between 3D curves and p-curves.
template <class BSpline>
KelCurve** Pieces(const opencascade::handle<BSpline>& nurbs, int& oCount,
                  const std::function<KelCurve*(const opencascade::handle<BSpline>&, double, double)>& make) {
  std::vector<int> cuts = Breaks(nurbs);
  // With the ends added, one break at index 3 in a table of 6 knots gives cuts 1, 3, 6 and so two
  // pieces. Without a break the whole curve is the one piece.
  cuts.insert(cuts.begin(), nurbs->FirstUKnotIndex());
  cuts.push_back(nurbs->LastUKnotIndex());
  oCount = static_cast<int>(cuts.size()) - 1;
  // Holds the array until release, so an exception from a cut or from make frees it.
  std::unique_ptr<KelCurve*[]> pieces(new KelCurve*[static_cast<size_t>(oCount)]);
  for (int k = 0; k < oCount; ++k) {
    // Both values come from the uncut curve, so the end of one piece is exactly the start of the
    // next.
    double a = nurbs->Knot(cuts[static_cast<size_t>(k)]), b = nurbs->Knot(cuts[static_cast<size_t>(k + 1)]);
    // Segment shortens its object, so each piece needs its own copy of the whole.
    opencascade::handle<BSpline> piece = opencascade::handle<BSpline>::DownCast(nurbs->Copy());
    piece->Segment(a, b);
    pieces[static_cast<size_t>(k)] = make(piece, a, b);
  }
  return pieces.release();
}

}  // namespace

KelFrFNurbsMultiForm::KelFrFNurbsMultiForm(KelSoftwareConfiguration*, KelCurve* curve, const KelCrvLimits* limits,
                                           const KelTolerance& tolerance)
    : _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(curve);
  KelOcctSilence();
  _rep->zero = tolerance.GetZero();
  const double resolution = tolerance.GetResolution();
  try {
    if (auto pcurve = dynamic_cast<KelPCurve*>(curve)) {
      const KelCrvLimits& l = limits ? *limits : pcurve->GetLimits();
      _rep->surface = KelRef<KelSurface>(pcurve->GetSurface());
      // The 2D curve is measured in the parameters of its surface, hence the parametric epsilon
      // here and the resolution in the 3D branch.
      _rep->curve2d = NurbsForm<Geom2d_BSplineCurve, Geom2d_Curve, Geom2d_TrimmedCurve, Geom2d_Conic, Geom2d_Line,
                                Geom2d_BezierCurve, Geom2dConvert, Geom2dConvert_ApproxCurve>(
          KelOcctPCurve2d(pcurve), l.GetLow(), l.GetHigh(), tolerance.GetParametricEpsilon());
    } else {
      double first = 0, last = 0;
      Handle(Geom_Curve) c3d = KelOcctCurve(curve, first, last);
      if (c3d.IsNull()) KEL_GEOMETRIC_REQUEST_ERROR("curve without a 3D geometry");
      // An edge curve keeps the range that came with its geometry, even when limits are given.
      if (limits && dynamic_cast<KelEdgeCurve*>(curve) == nullptr) {
        first = limits->GetLow();
        last = limits->GetHigh();
      }
      _rep->curve3d = NurbsForm<Geom_BSplineCurve, Geom_Curve, Geom_TrimmedCurve, Geom_Conic, Geom_Line,
                                Geom_BezierCurve, GeomConvert, GeomConvert_ApproxCurve>(c3d, first, last, resolution);
    }
  }
  KEL_OCCT_CATCH("the NURBS form of a curve")
}

KelFrFNurbsMultiForm::~KelFrFNurbsMultiForm() = default;

int KelFrFNurbsMultiForm::GetNumberOfArcs() const {
  // The kernel's table lists each knot once, with its multiplicity apart: 0,0,0,0,1,1,2,2,2,2
  // counts as 3 knots, so 2 arcs.
  return (_rep->curve3d.IsNull() ? _rep->curve2d->NbKnots() : _rep->curve3d->NbKnots()) - 1;
}

int KelFrFNurbsMultiForm::GetNumberOfBreaks() const {
  if (!_rep->curve3d.IsNull())
    return static_cast<int>(Breaks(_rep->curve3d).size());
  return static_cast<int>(Breaks(_rep->curve2d).size());
}

namespace {

// The smallest weight of the B-spline; 1 for a polynomial one.
template <class BSpline>
double SmallestWeight(const opencascade::handle<BSpline>& nurbs) {
  if (!nurbs->IsRational()) return 1;
  double smallest = nurbs->Weight(1);
  for (int i = 2; i <= nurbs->NbPoles(); ++i) smallest = std::min(smallest, nurbs->Weight(i));
  return smallest;
}

// Removes the knot down to the multiplicity within the tolerance, unless the removal makes a
// weight of (almost) 0: then it is undone, and the curve is cut at the knot.
template <class BSpline>
bool RemoveKnotKeepingWeights(opencascade::handle<BSpline>& nurbs, int index, int multiplicity, double tolerance) {
  // Weight and copy are taken before the removal, which works in place.
  const double before = SmallestWeight(nurbs);
  opencascade::handle<BSpline> kept = opencascade::handle<BSpline>::DownCast(nurbs->Copy());
  if (!nurbs->RemoveKnot(index, multiplicity, tolerance)) return false;
  // Points of a rational curve are divided by a sum of weights, so one near 0 would make them
  // unstable. The comparison is with the former smallest weight, as a common factor on all weights
  // does not change the curve.
  if (SmallestWeight(nurbs) > KelNurbsSmallWeightRatio * before) return true;
  // Replaces the handle held by the converter, since nurbs is a reference to it.
  nurbs = kept;
  return false;
}

// Raises the breaks one after the other while more than allowed remain.
template <class BSpline>
int RaiseBreaks(opencascade::handle<BSpline>& nurbs, double deformation, int allowedBreaks) {
  int raised = 0;
  // Listed once for the whole pass; a refused knot is not tried again.
  std::vector<int> breaks = Breaks(nurbs);
  // From the last one, so that a knot removed leaves the indexes still to try unchanged.
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it) {
    // Counts successes only: with 4 breaks and 1 allowed, it stops after 3 raised, however many
    // were refused on the way.
    if (static_cast<int>(breaks.size()) - raised <= allowedBreaks) break;
    // Degree minus multiplicity gives the continuity: a cubic knot of multiplicity 3 is C0 and
    // must come down to 1 to be C2. At degree 2 or less the target is 0, which joins the two arcs
    // into one.
    if (RemoveKnotKeepingWeights(nurbs, *it, std::max(0, nurbs->Degree() - 2), deformation)) ++raised;
  }
  return raised;
}

}  // namespace

int KelFrFNurbsMultiForm::OptimiseContinuities(double deformation, int allowedBreaks, int mode, void* options,
                                               int flags) {
  // Refused before anything is changed, so the form stays as it was.
  if (mode != 0 || options != nullptr || flags != 0)
    KEL_GEOMETRIC_REQUEST_ERROR("continuity optimisation option not known");
  // Deformation 0 becomes the zero tolerance, which lets go knots that are redundant up to
  // rounding.
  const double tolerance = std::max(deformation, _rep->zero);
  try {
    if (!_rep->curve3d.IsNull()) return RaiseBreaks(_rep->curve3d, tolerance, allowedBreaks);
    return RaiseBreaks(_rep->curve2d, tolerance, allowedBreaks);
  }
  KEL_OCCT_CATCH("optimising the continuities of a curve")
}

KelCurve** KelFrFNurbsMultiForm::ConvertToC2NurbsCurves(KelGeoFactory* factory, int& oCount, double reserved) {
  KEL_NULLTRAP(factory);
  if (reserved != 0.0) KEL_GEOMETRIC_REQUEST_ERROR("C2 conversion option not known");
  oCount = 0;
  try {
    if (!_rep->curve3d.IsNull())
      return Pieces<Geom_BSplineCurve>(_rep->curve3d, oCount,
                                       [factory](const Handle(Geom_BSplineCurve)& piece, double a, double b) {
                                         return static_cast<KelCurve*>(KelOcctMakeCurve(factory, piece, a, b));
                                       });
    // All the pieces are drawn on this one surface, the one of the original p-curve.
    KelSurface* surface = _rep->surface.Get();
    return Pieces<Geom2d_BSplineCurve>(_rep->curve2d, oCount,
                                       [factory, surface](const Handle(Geom2d_BSplineCurve)& piece, double a,
                                                          double b) {
                                         return static_cast<KelCurve*>(KelOcctMakePCurve(factory, surface, piece, a, b));
                                       });
  }
  KEL_OCCT_CATCH("cutting a curve into C2 pieces")
}

std::vector<KelCurve*> KelFrFNurbsMultiForm::MakeC2Pieces(KelCurve* curve) {
  KEL_NULLTRAP(curve);
  const bool toCut = curve->IsATypeOf(KelNurbsCurveTypeCode) || curve->IsATypeOf(KelPNurbsTypeCode) ||
                     curve->IsATypeOf(KelOtherCurveTypeCode);
  // Returned before the factory is looked up, so such a curve needs none, and a line or conic
  // keeps its own type instead of becoming a NURBS curve.
  if (!toCut) return {curve};
  KelGeoFactory* factory = curve->GetContainer();
  if (!factory) KEL_GEOMETRIC_REQUEST_ERROR("C2 pieces of a curve in no factory");
  KelFrFNurbsMultiForm form(nullptr, curve, nullptr, factory->GetTolerance());
  form.OptimiseContinuities(0, 0);
  int count = 0;
  // Curves of these kinds come back as new ones even without a break: one piece, not the input
  // itself. KelFrFNurbsBipar::MakeC2Grid differs here and returns its input.
  std::unique_ptr<KelCurve*[]> pieces(form.ConvertToC2NurbsCurves(factory, count));
  return std::vector<KelCurve*>(pieces.get(), pieces.get() + count);
}

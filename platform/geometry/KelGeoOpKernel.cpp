#include "KelGeoOpKernel.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Extrema_ExtPC.hxx>
#include <Extrema_ExtPC2d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

#include "KelBasicCurve.h"
#include "KelCurveMeasures.h"
#include "KelEdgeCurve.h"
#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"

Handle(Adaptor3d_Curve) KelOpCurveAdaptor(const KelCurve* curve) {
  KEL_NULLTRAP(curve);
  KelOcctSilence();
  KelCrvLimits max;
  curve->GetMaxLimits(max);
  try {
    if (auto basic = dynamic_cast<const KelBasicCurve*>(curve)) {
      Handle(Geom_Curve) c = KelOcctBasicCurve(basic);
      if (c.IsNull()) return nullptr;
      return new GeomAdaptor_Curve(c, max.GetLow(), max.GetHigh());
    }
    if (auto pcurve = dynamic_cast<const KelPCurve*>(curve)) {
      Handle(Geom_Surface) s = KelOcctSurface(pcurve->GetSurface());
      Handle(Adaptor2d_Curve2d) c2d = KelOpPCurveAdaptor2d(pcurve, max);
      if (s.IsNull() || c2d.IsNull()) return nullptr;
      return new Adaptor3d_CurveOnSurface(c2d, new GeomAdaptor_Surface(s));
    }
    // An edge curve's parameter is its first member's.
    if (auto edgeCurve = dynamic_cast<const KelEdgeCurve*>(curve))
      if (edgeCurve->GetNumberOfCurves() > 0 && edgeCurve->GetCurveOrientation(1) > 0)
        return KelOpCurveAdaptor(edgeCurve->GetCurve(1));
  }
  KEL_OCCT_CATCH("the kernel view of a curve")
  return nullptr;
}

Handle(Adaptor2d_Curve2d) KelOpPCurveAdaptor2d(const KelPCurve* pcurve, const KelCrvLimits& limits) {
  KEL_NULLTRAP(pcurve);
  Handle(Geom2d_Curve) c2d = KelOcctPCurve2d(pcurve);
  if (c2d.IsNull()) return nullptr;
  return new Geom2dAdaptor_Curve(c2d, limits.GetLow(), limits.GetHigh());
}

bool KelOpPolynomialSpans(const KelPCurve* pcurve, double a, double b, std::vector<double>& oBreaks) {
  KEL_NULLTRAP(pcurve);
  oBreaks.clear();
  const Handle(Geom2d_Curve) curve = KelOcctPCurve2d(pcurve);
  if (curve.IsNull()) return false;
  const double low = std::min(a, b), high = std::max(a, b);
  if (curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
    oBreaks.push_back(high);  // one span
    return true;
  }
  Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
  if (bspline.IsNull() || bspline->IsRational() || bspline->IsPeriodic() || low < bspline->FirstParameter() ||
      high > bspline->LastParameter())
    return false;
  for (int i = 1; i <= bspline->NbKnots(); ++i)
    if (bspline->Knot(i) > low && bspline->Knot(i) < high) oBreaks.push_back(bspline->Knot(i));
  oBreaks.push_back(high);
  return true;
}

double KelOpResolution(const KelCurve* curve) {
  KelGeoFactory* factory = curve ? curve->GetContainer() : nullptr;
  return factory ? factory->GetResolution() : KelGetDefaultTolerance().GetResolution();
}

namespace {

// Newton steps on the slope of the distance from the point to a curve, from ioParam and within
// [low, high], each kept only where it brings the foot nearer, until the foot is within enough; eval(t, at, d1, d2) gives the
// curve's point and derivatives, dot the scalar product of its vectors. Answers the distance to
// the foot reached, whose parameter ioParam receives.
// What Newton steps end on: the distance's slope there and its second derivative (of half
// the squared distance), and the step a further one would take.
struct StepEnd {
  double slope = 0, curvature = 0, speed = 0;
};

template <class Vector, class Point, class Eval, class Dot>
double StepToFoot(const Point& point, double low, double high, double& ioParam, const Eval& eval, const Dot& dot,
                  StepEnd* oEnd = nullptr, double enough = 0) {
  auto clamp = [&](double t) { return std::min(std::max(low, high), std::max(std::min(low, high), t)); };
  double t = clamp(ioParam);
  Point at;
  Vector d1, d2;
  eval(t, at, d1, d2);
  double d = point.DistanceTo(at);
  double slope = 0, curvature = 0;
  for (int i = 0; i < 12 && d > enough; ++i) {
    const Vector gap = at - point;
    slope = dot(gap, d1), curvature = dot(d1, d1) + dot(gap, d2);
    if (!(curvature > 0)) break;
    const double next = clamp(t - slope / curvature);
    if (!(std::fabs(next - t) > 1.0e-15 * (1 + std::fabs(t)))) break;
    Point atNext;
    Vector d1Next, d2Next;
    eval(next, atNext, d1Next, d2Next);
    const double dNext = point.DistanceTo(atNext);
    if (!(dNext < d)) break;
    t = next, d = dNext, at = atNext, d1 = d1Next, d2 = d2Next;
    const Vector gapNext = at - point;
    slope = dot(gapNext, d1), curvature = dot(d1, d1) + dot(gapNext, d2);
  }
  ioParam = t;
  if (oEnd) *oEnd = {slope, curvature, std::sqrt(dot(d1, d1))};
  return d;
}

}  // namespace

struct KelOpPointCurveDistance::Rep {
  const KelCurve* curve;
  double low, high, tie;
  Handle(Adaptor3d_Curve) adaptor;  // held for the extrema, which keep a reference to it
  Extrema_ExtPC extrema;
  bool ready = false;     // the kernel's extrema answer (a curve they solve in closed form)
  // Elsewhere the curve's polygon: points by increasing parameter from low to high, dense
  // where the curve turns, its first and last points the curve's ends.
  std::vector<double> t;
  std::vector<KelMathPoint> at;
  // Per piece of the polygon (from at[j] to at[j + 1]): whether the curve still turns sharply
  // there, halved as often as it may be; elsewhere it stays within half a chord of the piece.
  std::vector<bool> sharp;

  // The kernel view evaluates as the curve does (checked when set up), through the caches of
  // the span last evaluated that the kernel's adaptors keep: the steps to a foot evaluate it,
  // the distances answered are the curve's own.
  bool viewEvaluates = false;
  // A p-line along an iso-parameter line of a B-spline surface is that iso curve, which the
  // kernel evaluates through its span caches where the surface adaptor, on a knot line (a
  // side of the domain), evaluates each point afresh: the steps then evaluate the iso curve at
  // isoStart + isoSense * t (checked when set up like the view).
  GeomAdaptor_Curve iso;
  double isoStart = 0, isoSense = 1;
  bool isoEvaluates = false;

  double DistanceAt(const KelMathPoint& point, double u) const {
    return point.DistanceTo(curve->EvalPoint(KelCrvParam(u)));
  }
  KelMathPoint PointAt(double u) const;
  // The distance from the point to piece j of the polygon, and where along it (0 to 1) the
  // nearest point of the piece lies.
  double PieceDistance(const KelMathPoint& point, size_t j, double& oAlong) const {
    const KelMathVector chord = at[j + 1] - at[j], gap = point - at[j];
    const double length2 = chord * chord;
    oAlong = length2 > 0 ? std::min(1.0, std::max(0.0, (gap * chord) / length2)) : 0;
    return (gap - chord * oAlong).Norm();
  }
  void EvalForSteps(double u, KelMathPoint& p, KelMathVector& d1, KelMathVector& d2) const;
  void BuildPolygon();
  // The foot of the point near the parameter u, between the polygon's points first and last:
  // Newton steps on the distance's slope, and where they stall away from a foot, a golden
  // section search between those points polished by Newton.
  double FootNear(const KelMathPoint& point, double u, size_t first, size_t last, double& oParam) const;
};

namespace {

// The breaks of the curve's spans within [low, high], both included: where the curve's
// kernel view changes of piece (the knots of a B-spline, those of a p-curve's 2D curve and
// where it crosses its surface's), or none but the ends for a curve of one piece.
std::vector<double> SpanBreaks(const Handle(Adaptor3d_Curve) & adaptor, double low, double high) {
  std::vector<double> breaks{low};
  constexpr int maxSpans = 2000;
  if (!adaptor.IsNull()) {
    try {
      const int n = adaptor->NbIntervals(GeomAbs_CN);
      if (n > 1 && n <= 4 * maxSpans) {
        TColStd_Array1OfReal knots(1, n + 1);
        adaptor->Intervals(knots, GeomAbs_CN);
        const double gap = 1.0e-9 * (high - low);
        for (int i = 1; i <= n + 1; ++i)
          if (knots(i) > breaks.back() + gap && knots(i) < high - gap) breaks.push_back(knots(i));
      }
    } catch (const Standard_Failure&) {
      breaks.resize(1);  // a curve of one span then
    }
  }
  breaks.push_back(high);
  if (static_cast<int>(breaks.size()) > maxSpans + 1) {
    // Too many to follow: evenly spaced among them.
    std::vector<double> fewer;
    for (int k = 0; k <= maxSpans; ++k) fewer.push_back(breaks[static_cast<size_t>(k) * (breaks.size() - 1) / maxSpans]);
    breaks.swap(fewer);
  }
  return breaks;
}

}  // namespace

KelMathPoint KelOpPointCurveDistance::Rep::PointAt(double u) const {
  if (!viewEvaluates) return curve->EvalPoint(KelCrvParam(u));
  try {
    if (isoEvaluates) return KelFromOcct3d<KelMathPoint>(iso.Value(isoStart + isoSense * u));
    return KelFromOcct3d<KelMathPoint>(adaptor->Value(u));
  }
  KEL_OCCT_CATCH("the distance from a point to a curve")
}

void KelOpPointCurveDistance::Rep::EvalForSteps(double u, KelMathPoint& p, KelMathVector& d1, KelMathVector& d2) const {
  if (!viewEvaluates) return curve->Eval(KelCrvParam(u), &p, &d1, &d2);
  gp_Pnt q;
  gp_Vec v1, v2;
  try {
    if (isoEvaluates) {
      iso.D2(isoStart + isoSense * u, q, v1, v2);
      v1 *= isoSense;
    } else {
      adaptor->D2(u, q, v1, v2);
    }
  }
  KEL_OCCT_CATCH("the distance from a point to a curve")
  p = KelFromOcct3d<KelMathPoint>(q);
  d1 = KelFromOcct3d<KelMathVector>(v1);
  d2 = KelFromOcct3d<KelMathVector>(v2);
}

namespace {

// The iso curve of a B-spline surface that a p-line runs along, and the map from the p-line's
// parameter to the iso curve's; false for any other p-line.
bool IsoCurveOf(const KelCurve* curve, GeomAdaptor_Curve& oIso, double& oStart, double& oSense) {
  auto pline = dynamic_cast<const KelPLine*>(curve);
  if (!pline) return false;
  const KelIsoParameter kind = pline->GetIsoParameter();
  if (kind == KelNoIsoParameter) return false;
  Handle(Geom_Surface) surface = KelOcctSurface(pline->GetSurface());
  if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) surface = trimmed->BasisSurface();
  Handle(Geom_BSplineSurface) bspline = Handle(Geom_BSplineSurface)::DownCast(surface);
  Handle(Geom2d_Line) line = Handle(Geom2d_Line)::DownCast(KelOcctPCurve2d(pline));
  if (bspline.IsNull() || line.IsNull()) return false;
  const gp_Pnt2d origin = line->Location();
  const gp_Dir2d direction = line->Direction();
  // The p-line's parameter is its length in the parameter plane from its origin.
  const bool alongV = kind == KelIsoParamU;
  const double along = alongV ? direction.Y() : direction.X();
  if (!(std::fabs(along) > 0.5)) return false;
  Handle(Geom_Curve) iso = alongV ? bspline->UIso(origin.X()) : bspline->VIso(origin.Y());
  if (iso.IsNull()) return false;
  oIso.Load(iso);
  oStart = alongV ? origin.Y() : origin.X();
  oSense = along > 0 ? 1.0 : -1.0;
  return true;
}

}  // namespace

void KelOpPointCurveDistance::Rep::BuildPolygon() {
  // Each span in a few pieces, each piece halved while its midpoint turns the chord by more
  // than 15 degrees: a point's distance to the curve then has at most one basin between two
  // neighbouring points of the polygon but where the curve turns sharper than its pieces.
  const std::vector<double> breaks = SpanBreaks(adaptor, low, high);
  const size_t spans = breaks.size() - 1;
  const int pieces = static_cast<int>(std::max<size_t>(4, (16 + spans - 1) / spans));
  constexpr int maxDepth = 4;
  const double cosTurn = std::cos(15.0 * M_PI / 180);
  t.push_back(low);
  at.push_back(curve->EvalPoint(KelCrvParam(low)));
  std::function<void(double, const KelMathPoint&, double, const KelMathPoint&, int)> piece =
      [&](double ta, const KelMathPoint& pa, double tb, const KelMathPoint& pb, int depth) {
        const double tm = 0.5 * (ta + tb);
        const KelMathPoint pm = PointAt(tm);
        const KelMathVector u = pm - pa, v = pb - pm;
        const double lu = u.Norm(), lv = v.Norm();
        const bool turns = lu + lv > tie && !(u * v >= cosTurn * lu * lv);
        if (turns && depth < maxDepth && tm > ta && tm < tb) {
          piece(ta, pa, tm, pm, depth + 1);
          piece(tm, pm, tb, pb, depth + 1);
          return;
        }
        t.push_back(tm), at.push_back(pm);
        t.push_back(tb), at.push_back(pb);
        sharp.push_back(turns);
        sharp.push_back(turns);
      };
  for (size_t s = 0; s < spans; ++s) {
    const double a = breaks[s], b = breaks[s + 1];
    for (int q = 0; q < pieces; ++q) {
      const double tb = q + 1 == pieces ? b : a + (b - a) * (q + 1) / pieces;
      const KelMathPoint pb = s + 1 == spans && q + 1 == pieces ? curve->EvalPoint(KelCrvParam(tb)) : PointAt(tb);
      const double ta = t.back();
      const KelMathPoint pa = at.back();
      piece(ta, pa, tb, pb, 0);
    }
  }
}

double KelOpPointCurveDistance::Rep::FootNear(const KelMathPoint& point, double u, size_t first, size_t last,
                                              double& oParam) const {
  auto eval = [this](double s, KelMathPoint& p, KelMathVector& d1, KelMathVector& d2) { EvalForSteps(s, p, d1, d2); };
  auto dot = [](const KelMathVector& a, const KelMathVector& b) { return a * b; };
  StepEnd end;
  double d = StepToFoot<KelMathVector>(point, low, high, u, eval, dot, &end);
  // A foot: the point on the curve (to a thousandth of the resolution), an end with the curve
  // going away, or where the gap is square to the tangent or the next Newton step would move
  // the foot by less than a thousandth of the resolution.
  const bool foot = d <= 1.0e-3 * tie || !(std::fabs(end.slope) > 1.0e-7 * d * end.speed) ||
                    (u <= low && end.slope >= 0) || (u >= high && end.slope <= 0) ||
                    (end.curvature > 0 && std::fabs(end.slope / end.curvature) * end.speed <= 1.0e-3 * tie);
  if (!foot) {
    double a = t[first], b = t[last];
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
    double f1 = DistanceAt(point, x1), f2 = DistanceAt(point, x2);
    for (int i = 0; i < 100 && b - a > 1.0e-12 * (1 + std::fabs(a) + std::fabs(b)); ++i) {
      if (f1 <= f2) {
        b = x2, x2 = x1, f2 = f1;
        x1 = b - ratio * (b - a), f1 = DistanceAt(point, x1);
      } else {
        a = x1, x1 = x2, f1 = f2;
        x2 = a + ratio * (b - a), f2 = DistanceAt(point, x2);
      }
    }
    double v = f1 <= f2 ? x1 : x2;
    const double dv = StepToFoot<KelMathVector>(point, low, high, v, eval, dot);
    if (dv < d) d = dv, u = v;
  }
  oParam = u;
  return viewEvaluates ? DistanceAt(point, u) : d;
}

KelOpPointCurveDistance::KelOpPointCurveDistance(const KelCurve* curve, const KelCrvLimits& limits)
    : _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(curve);
  Rep& r = *_rep;
  r.curve = curve;
  r.low = limits.GetLow();
  r.high = limits.GetHigh();
  r.tie = KelOpResolution(curve);
  if (!(r.high > r.low)) return;
  r.adaptor = KelOpCurveAdaptor(curve);
  // The kernel's extrema solve a line or a conic in closed form. On other curves they sample
  // every span at each call and miss minima on curves they know only as general ones (a
  // curve drawn on a B-spline surface): there the polygon, set up once, finds the basins and
  // Newton steps their feet.
  bool closedForm = false;
  if (!r.adaptor.IsNull()) switch (r.adaptor->GetType()) {
      case GeomAbs_Line:
      case GeomAbs_Circle:
      case GeomAbs_Ellipse:
      case GeomAbs_Hyperbola:
      case GeomAbs_Parabola:
        closedForm = true;
        break;
      default:
        break;
    }
  if (closedForm) {
    try {
      r.extrema.Initialize(*r.adaptor, r.low, r.high);
      r.ready = true;
      return;
    }
    KEL_OCCT_CATCH("the distance from a point to a curve")
  }
  if (!r.adaptor.IsNull()) {
    try {
      r.viewEvaluates = true;
      r.isoEvaluates = IsoCurveOf(curve, r.iso, r.isoStart, r.isoSense);
      for (double u : {r.low, 0.5 * (r.low + r.high), r.high}) {
        const KelMathPoint own = curve->EvalPoint(KelCrvParam(u));
        if (!(own.DistanceTo(KelFromOcct3d<KelMathPoint>(r.adaptor->Value(u))) <= 1.0e-3 * r.tie))
          r.viewEvaluates = false;
        if (r.isoEvaluates &&
            !(own.DistanceTo(KelFromOcct3d<KelMathPoint>(r.iso.Value(r.isoStart + r.isoSense * u))) <= 1.0e-3 * r.tie))
          r.isoEvaluates = false;
      }
    } catch (const Standard_Failure&) {
      r.viewEvaluates = false;  // the curve's own evaluation then
    }
  }
  r.BuildPolygon();
}

KelOpPointCurveDistance::~KelOpPointCurveDistance() = default;

double KelOpPointCurveDistance::Nearest(const KelMathPoint& point, const double* seed, double& oParam) {
  Rep& r = *_rep;
  double best = -1;
  auto consider = [&](double t, double d) {
    bool better;
    if (best < 0)
      better = true;
    else if (seed && std::fabs(d - best) <= r.tie)
      better = std::fabs(t - *seed) < std::fabs(oParam - *seed);  // equally near: the seed decides
    else
      better = d < best - 1.0e-12;  // else the nearest, the lower parameter on a tie
    if (better) {
      best = d;
      oParam = t;
    }
  };
  const size_t n = r.at.size();
  if (n >= 2) {
    consider(r.low, point.DistanceTo(r.at.front()));
    consider(r.high, point.DistanceTo(r.at.back()));
  } else {
    consider(r.low, r.DistanceAt(point, r.low));
    consider(r.high, r.DistanceAt(point, r.high));
  }
  if (!(r.high > r.low)) return best;
  if (r.ready) {
    try {
      r.extrema.Perform(KelToOcct3d<gp_Pnt>(point));
      // A point from which the curve is everywhere at the same distance (the centre of a
      // circle) has no isolated extremum: its ends give the answer.
      if (r.extrema.IsDone())
        for (int i = 1; i <= r.extrema.NbExt(); ++i)
          if (r.extrema.IsMin(i)) consider(r.extrema.Point(i).Parameter(), std::sqrt(r.extrema.SquareDistance(i)));
    }
    KEL_OCCT_CATCH("the distance from a point to a curve")
    return best;
  }
  if (n < 2) return best;
  // The point's distance to each piece of the polygon; each piece nearer than its neighbours
  // holds a basin of the distance, whose foot is stepped to from the piece's nearest point.
  struct Basin {
    size_t piece;
    double distance, along;
  };
  std::vector<Basin> pieces(n - 1);
  for (size_t j = 0; j + 1 < n; ++j) {
    double along = 0;
    const double d = r.PieceDistance(point, j, along);
    pieces[j] = {j, d, along};
  }
  std::vector<Basin> basins;
  for (size_t j = 0; j + 1 < n; ++j) {
    const double d = pieces[j].distance;
    if ((j == 0 || d <= pieces[j - 1].distance) && (j + 2 >= n || d <= pieces[j + 1].distance))
      basins.push_back(pieces[j]);
  }
  std::stable_sort(basins.begin(), basins.end(), [](const Basin& a, const Basin& b) { return a.distance < b.distance; });
  constexpr size_t maxBasins = 32;
  for (size_t k = 0; k < basins.size() && k < maxBasins; ++k) {
    const size_t j = basins[k].piece;
    // The curve between two points of its polygon turns by little, so that it stays within
    // half a chord of it: a basin farther than that beyond the nearest found holds no nearer.
    const double chord = r.at[j].DistanceTo(r.at[j + 1]);
    if (best >= 0 && basins[k].distance - 0.5 * chord > best + r.tie) continue;
    const double u = r.t[j] + basins[k].along * (r.t[j + 1] - r.t[j]);
    double foot = u;
    const double d = r.FootNear(point, u, j == 0 ? 0 : j - 1, std::min(n - 1, j + 2), foot);
    consider(foot, d);
  }
  return best;
}

double KelOpPointCurveDistance::Local(const KelMathPoint& point, double& ioParam, double enough) const {
  const Rep& r = *_rep;
  const double d = StepToFoot<KelMathVector>(
      point, r.low, r.high, ioParam,
      [&r](double t, KelMathPoint& at, KelMathVector& d1, KelMathVector& d2) { r.EvalForSteps(t, at, d1, d2); },
      [](const KelMathVector& a, const KelMathVector& b) { return a * b; }, nullptr, enough);
  if (!r.viewEvaluates) return d;
  // The iso curve is the p-line's own curve of the same surface, within the agreement checked
  // when set up: a distance clear of enough by more compares with it as the p-line's own does.
  if (r.isoEvaluates && enough > 0 && std::fabs(d - enough) > 1.0e-3 * r.tie) return d;
  return r.DistanceAt(point, ioParam);
}

double KelOpPointCurveDistance::LowerBound(const KelMathPoint& point, double& oParam) const {
  const Rep& r = *_rep;
  const size_t n = r.at.size();
  if (n < 2) return -1;
  double bound = -1, nearest = -1;
  for (size_t j = 0; j + 1 < n; ++j) {
    double s = 0;
    const double d = r.PieceDistance(point, j, s);
    if (nearest < 0 || d < nearest) nearest = d, oParam = r.t[j] + s * (r.t[j + 1] - r.t[j]);
    const double below = r.sharp[j] ? 0 : std::max(0.0, d - 0.5 * r.at[j].DistanceTo(r.at[j + 1]));
    if (bound < 0 || below < bound) bound = below;
  }
  return bound;
}

std::shared_ptr<KelOpPointCurveDistance> KelOpPointCurveDistance::For(const KelCurve* curve,
                                                                      const KelCrvLimits& limits) {
  KEL_NULLTRAP(curve);
  KelCurve::Measures* kept = curve->GetMeasures();
  if (!kept) return std::make_shared<KelOpPointCurveDistance>(curve, limits);
  auto& list = kept->distances;
  for (size_t i = 0; i < list.size(); ++i)
    if (KelCurve::Measures::Same(list[i].first, limits.GetLow(), limits.GetHigh())) {
      // The one asked last first, so that the limits in use are found at once.
      std::rotate(list.begin(), list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 1);
      return list.front().second;
    }
  auto made = std::make_shared<KelOpPointCurveDistance>(curve, limits);
  if (list.size() >= KelCurve::Measures::keptDistances) list.pop_back();
  list.insert(list.begin(), {limits, made});
  return made;
}

double KelOpDistancePointCurve(const KelCurve* curve, const KelMathPoint& point, const KelCrvLimits& limits,
                               const double* seed, double& oParam) {
  return KelOpPointCurveDistance::For(curve, limits)->Nearest(point, seed, oParam);
}

double KelOpParametricTolerance(const KelSurface* surface, double tolerance3d) {
  KEL_NULLTRAP(surface);
  Handle(Geom_Surface) s = KelOcctSurface(surface);
  if (s.IsNull()) return tolerance3d;
  try {
    const KelSurLimits& l = surface->GetLimits();
    GeomAdaptor_Surface adaptor(s, l.GetLowU(), l.GetHighU(), l.GetLowV(), l.GetHighV());
    return std::min(adaptor.UResolution(tolerance3d), adaptor.VResolution(tolerance3d));
  }
  KEL_OCCT_CATCH("the parametric tolerance of a surface")
}

namespace {

// The 15 points of Kronrod's extension of the 7-point Gauss rule on [-1, 1] (the points of
// odd index are Gauss's), their weights, and the Gauss weights of points 1, 3, 5 and 7.
constexpr double KronrodPoints[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                     0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                     0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                     0.207784955007898467600689403773245, 0.0};
constexpr double KronrodWeights[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                      0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                      0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                      0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double GaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

struct Span {
  double lo, hi, value, error, magnitude;  // magnitude: the integral of |f| by the same rule
};

Span Kronrod(const std::function<double(double)>& f, double lo, double hi) {
  const double centre = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
  const double fc = f(centre);
  double kronrod = fc * KronrodWeights[7], gauss = fc * GaussWeights[3], magnitude = std::fabs(fc) * KronrodWeights[7];
  for (int i = 0; i < 7; ++i) {
    const double f1 = f(centre - half * KronrodPoints[i]), f2 = f(centre + half * KronrodPoints[i]);
    kronrod += KronrodWeights[i] * (f1 + f2);
    magnitude += KronrodWeights[i] * (std::fabs(f1) + std::fabs(f2));
    if (i % 2 == 1) gauss += GaussWeights[i / 2] * (f1 + f2);
  }
  return {lo, hi, kronrod * half, std::fabs(kronrod - gauss) * half, magnitude * half};
}

}  // namespace

double KelOpIntegrate(const std::function<double(double)>& f, double a, double b) {
  return KelOpIntegrate(f, a, b, {});
}

double KelOpIntegrate(const std::function<double(double)>& f, double a, double b, const std::vector<double>& breaks) {
  if (std::fabs(b - a) <= 0) return 0;
  if (a > b) return -KelOpIntegrate(f, b, a, breaks);
  // The precision asked is relative to the size of what is integrated: an absolute one is out
  // of reach of double arithmetic on a long curve and made the kernel's rule halve its spans
  // thousands of times. The floor answers a curve of zero length, whose integrand is noise.
  constexpr double relative = 1.0e-12, floor = 1.0e-15;
  constexpr int maxSpans = 4000;
  try {
    // Composite over a few spans first, so that a kink at a knot of a NURBS p-curve stays local
    // (over the spans given, when given); then the span of largest error is halved until the
    // errors add up below the precision.
    std::vector<Span> spans;
    std::vector<double> ends;
    for (double t : breaks)
      if (t > a && t < b && (ends.empty() || t > ends.back())) ends.push_back(t);
    if (!breaks.empty() && static_cast<int>(ends.size()) < maxSpans / 2) {
      double from = a;
      for (double t : ends) spans.push_back(Kronrod(f, from, t)), from = t;
      spans.push_back(Kronrod(f, from, b));
    } else {
      const int first = 8;
      for (int k = 0; k < first; ++k)
        spans.push_back(Kronrod(f, a + (b - a) * k / first, k + 1 == first ? b : a + (b - a) * (k + 1) / first));
    }
    auto larger = [](const Span& x, const Span& y) { return x.error < y.error; };
    std::make_heap(spans.begin(), spans.end(), larger);
    double value = 0, error = 0, magnitude = 0;
    for (const Span& s : spans) value += s.value, error += s.error, magnitude += s.magnitude;
    while (error > std::max(relative * magnitude, floor) && static_cast<int>(spans.size()) < maxSpans) {
      std::pop_heap(spans.begin(), spans.end(), larger);
      const Span worst = spans.back();
      spans.pop_back();
      const double middle = 0.5 * (worst.lo + worst.hi);
      if (!(middle > worst.lo && middle < worst.hi)) {
        // No room left to halve: the span stays as it is and stops counting as an error.
        error -= worst.error;
        spans.push_back({worst.lo, worst.hi, worst.value, 0, worst.magnitude});
        std::push_heap(spans.begin(), spans.end(), larger);
        continue;
      }
      for (const Span& half : {Kronrod(f, worst.lo, middle), Kronrod(f, middle, worst.hi)}) {
        value += half.value, error += half.error, magnitude += half.magnitude;
        spans.push_back(half);
        std::push_heap(spans.begin(), spans.end(), larger);
      }
      value -= worst.value, error -= worst.error, magnitude -= worst.magnitude;
    }
    // The running sums drift by rounding: the spans' own values give the answer.
    double sum = 0;
    for (const Span& s : spans) sum += s.value;
    return sum;
  }
  KEL_OCCT_CATCH("an integration along a curve")
}

struct KelOpPointPCurve2dDistance::Rep {
  const KelPCurve* pcurve;
  double low, high;
  Handle(Adaptor2d_Curve2d) adaptor;  // held for the extrema, which keep a reference to it
  Extrema_ExtPC2d extrema;
  bool ready = false;
  // Boxes holding the curve over the limits, made when first asked: for a B-spline, per
  // piece of its parameter (lo to hi) the box of the piece's Bezier control points, whose
  // hull holds it; for a straight p-curve, its segment.
  struct Hull {
    double lo, hi, uLow, uHigh, vLow, vHigh;
  };
  mutable bool hullsMade = false, straight = false;
  mutable std::vector<Hull> hulls;
  mutable KelMathPoint2D segmentStart, segmentEnd;
  void MakeHulls() const;
};

void KelOpPointPCurve2dDistance::Rep::MakeHulls() const {
  hullsMade = true;
  if (!(high > low)) return;
  try {
    const Handle(Geom2d_Curve) curve = KelOcctPCurve2d(pcurve);
    if (curve.IsNull()) return;
    if (curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
      straight = true;
      pcurve->Eval2D(KelCrvParam(low), &segmentStart);
      pcurve->Eval2D(KelCrvParam(high), &segmentEnd);
      return;
    }
    Handle(Geom2d_BSplineCurve) bspline = Handle(Geom2d_BSplineCurve)::DownCast(curve);
    // Beyond its range a B-spline goes on as its end polynomials, out of its hull.
    if (bspline.IsNull() || bspline->IsPeriodic() || low < bspline->FirstParameter() ||
        high > bspline->LastParameter())
      return;
    Geom2dConvert_BSplineCurveToBezierCurve pieces(bspline, low, high, Precision::PConfusion());
    TColStd_Array1OfReal knots(1, pieces.NbArcs() + 1);
    pieces.Knots(knots);
    for (int i = 1; i <= pieces.NbArcs(); ++i) {
      const Handle(Geom2d_BezierCurve) arc = pieces.Arc(i);
      Hull hull{knots(i), knots(i + 1), 1e300, -1e300, 1e300, -1e300};
      for (int j = 1; j <= arc->NbPoles(); ++j) {
        const gp_Pnt2d& q = arc->Pole(j);
        hull.uLow = std::min(hull.uLow, q.X()), hull.uHigh = std::max(hull.uHigh, q.X());
        hull.vLow = std::min(hull.vLow, q.Y()), hull.vHigh = std::max(hull.vHigh, q.Y());
      }
      hulls.push_back(hull);
    }
  } catch (const Standard_Failure&) {
    hulls.clear();  // no bound then
    straight = false;
  }
}

KelOpPointPCurve2dDistance::KelOpPointPCurve2dDistance(const KelPCurve* pcurve, const KelCrvLimits& limits)
    : _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(pcurve);
  Rep& r = *_rep;
  r.pcurve = pcurve;
  r.low = limits.GetLow();
  r.high = limits.GetHigh();
  r.adaptor = KelOpPCurveAdaptor2d(pcurve, limits);
  if (r.adaptor.IsNull() || r.high <= r.low) return;
  try {
    r.extrema.Initialize(*r.adaptor, r.low, r.high);
    r.ready = true;
  }
  KEL_OCCT_CATCH("the distance from a point to a p-curve in its parameter plane")
}

KelOpPointPCurve2dDistance::~KelOpPointPCurve2dDistance() = default;

double KelOpPointPCurve2dDistance::Nearest(const KelMathPoint2D& point, double& oParam) {
  Rep& r = *_rep;
  double best = -1;
  auto consider = [&](double t, double d) {
    if (best < 0 || d < best) {
      best = d;
      oParam = t;
    }
  };
  for (double t : {r.low, r.high}) {
    KelMathPoint2D p;
    r.pcurve->Eval2D(KelCrvParam(t), &p);
    consider(t, point.DistanceTo(p));
  }
  if (!r.ready) return best;
  try {
    r.extrema.Perform(KelToOcct2d<gp_Pnt2d>(point));
    if (r.extrema.IsDone())
      for (int i = 1; i <= r.extrema.NbExt(); ++i)
        if (r.extrema.IsMin(i)) consider(r.extrema.Point(i).Parameter(), std::sqrt(r.extrema.SquareDistance(i)));
  }
  KEL_OCCT_CATCH("the distance from a point to a p-curve in its parameter plane")
  return best;
}

double KelOpPointPCurve2dDistance::Local(const KelMathPoint2D& point, double& ioParam, double enough) const {
  const Rep& r = *_rep;
  return StepToFoot<KelMathVector2D>(
      point, r.low, r.high, ioParam,
      [&r](double t, KelMathPoint2D& at, KelMathVector2D& d1, KelMathVector2D& d2) {
        r.pcurve->Eval2D(KelCrvParam(t), &at, &d1, &d2);
      },
      [](const KelMathVector2D& a, const KelMathVector2D& b) { return a.x * b.x + a.y * b.y; }, nullptr, enough);
}

double KelOpPointPCurve2dDistance::LowerBound(const KelMathPoint2D& point, double& oParam) const {
  const Rep& r = *_rep;
  if (!r.hullsMade) r.MakeHulls();
  // Short of the rounding of the curve's points and of the distances measured.
  auto margin = [](double a, double b, double c, double d) {
    return 1.0e-12 * (1 + std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)}));
  };
  if (r.straight) {
    const KelMathVector2D chord = r.segmentEnd - r.segmentStart, gap = point - r.segmentStart;
    const double length2 = chord.x * chord.x + chord.y * chord.y;
    const double along = length2 > 0 ? std::min(1.0, std::max(0.0, (gap.x * chord.x + gap.y * chord.y) / length2)) : 0;
    oParam = r.low + along * (r.high - r.low);
    const double d = std::hypot(gap.x - chord.x * along, gap.y - chord.y * along);
    return std::max(0.0, d - margin(r.segmentStart.x, r.segmentStart.y, r.segmentEnd.x, r.segmentEnd.y));
  }
  if (r.hulls.empty()) return -1;
  double bound = -1;
  for (const Rep::Hull& h : r.hulls) {
    const double du = std::max({0.0, h.uLow - point.x, point.x - h.uHigh});
    const double dv = std::max({0.0, h.vLow - point.y, point.y - h.vHigh});
    const double d = std::max(0.0, std::hypot(du, dv) - margin(h.uLow, h.uHigh, h.vLow, h.vHigh));
    if (bound < 0 || d < bound) bound = d, oParam = 0.5 * (h.lo + h.hi);
  }
  return bound;
}

double KelOpDistancePointPCurve2d(const KelPCurve* pcurve, const KelMathPoint2D& point, const KelCrvLimits& limits,
                                  double& oParam) {
  KEL_NULLTRAP(pcurve);
  return KelOpPointPCurve2dDistance(pcurve, limits).Nearest(point, oParam);
}

#include "KelPCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <Bnd_Box2d.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <BSplCLib_Cache.hxx>
#include <Geom2dConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <Standard_Failure.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include "KelCacheSwitch.h"
#include "KelCurveMeasures.h"
#include "KelGeoFactory.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"
#include "KelPNurbs.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelPCurve, KelCurve)

struct KelPCurve::Rep {
  Handle(Geom2d_Curve) curve;
  // A B-spline 2D curve evaluates through the polynomial of the span last evaluated (the
  // kernel's span cache), made again when a parameter falls in another span: the curve itself
  // locates the span and runs de Boor's steps at every call. Dropped when the curve is
  // replaced (SetSegment); with the caches off the curve evaluates itself.
  Handle(Geom2d_BSplineCurve) bspline;  // the curve, or its basis, when a B-spline
  mutable Handle(BSplCLib_Cache) span;
  void Set(const Handle(Geom2d_Curve)& c) {
    curve = c;
    span.Nullify();
    Handle(Geom2d_Curve) basis = c;
    while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(basis)) basis = trimmed->BasisCurve();
    bspline = Handle(Geom2d_BSplineCurve)::DownCast(basis);
  }
  const BSplCLib_Cache* Span(double t) const {
    if (bspline.IsNull() || !KelCacheSwitch::IsOn()) return nullptr;
    if (span.IsNull())
      span = new BSplCLib_Cache(bspline->Degree(), bspline->IsPeriodic(), bspline->KnotSequence(), bspline->Poles(),
                                bspline->Weights());
    if (!span->IsCacheValid(t)) span->BuildCache(t, bspline->KnotSequence(), bspline->Poles(), bspline->Weights());
    return span.get();
  }
};

KelPCurve::KelPCurve(KelSurface* surface, std::unique_ptr<Rep>&& rep, const KelCrvLimits& limits)
    : _surface(surface), _rep(std::move(rep)) {
  KEL_NULLTRAP(surface);
  KEL_NULLTRAP(_rep);
  InitLimits(limits);
}

KelPCurve::KelPCurve(KelSurface* surface, const KelSurParam& start, const KelSurParam& end)
    : _surface(surface), _rep(std::make_unique<Rep>()) {
  KEL_NULLTRAP(surface);
  SetSegment(start, end);
}

void KelPCurve::SetSegment(const KelSurParam& start, const KelSurParam& end) {
  KelMathVector2D direction = end.GetPoint2D() - start.GetPoint2D();
  double length = direction.Norm();
  if (!(length > KelGetDefaultTolerance().GetParametricEpsilon()))
    KEL_GEOMETRIC_REQUEST_ERROR("p-line of coinciding ends");
  try {
    _rep->Set(new Geom2d_Line(KelToOcct2d<gp_Pnt2d>(start.GetPoint2D()), KelToOcct2d<gp_Dir2d>(direction)));
  }
  KEL_OCCT_CATCH("making a p-line")
  InitLimits(KelCrvLimits(0, length));
  ForgetMeasures();
}

KelPCurve::~KelPCurve() = default;

void KelPCurve::Eval2D(const KelCrvParam& t, KelMathPoint2D* oPoint, KelMathVector2D* oD1,
                       KelMathVector2D* oD2) const {
  gp_Pnt2d p;
  gp_Vec2d d1, d2;
  try {
    if (const BSplCLib_Cache* span = _rep->Span(t.GetParam())) {
      if (oD2)
        span->D2(t.GetParam(), p, d1, d2);
      else if (oD1)
        span->D1(t.GetParam(), p, d1);
      else
        span->D0(t.GetParam(), p);
    } else if (oD2) {
      _rep->curve->D2(t.GetParam(), p, d1, d2);
    } else if (oD1) {
      _rep->curve->D1(t.GetParam(), p, d1);
    } else {
      _rep->curve->D0(t.GetParam(), p);
    }
  }
  KEL_OCCT_CATCH("p-curve evaluation")
  if (oPoint) *oPoint = KelFromOcct2d<KelMathPoint2D>(p);
  if (oD1) *oD1 = KelFromOcct2d<KelMathVector2D>(d1);
  if (oD2) *oD2 = KelFromOcct2d<KelMathVector2D>(d2);
}

void KelPCurve::EvalSurParam(const KelCrvParam& t, KelSurParam& oParam) const {
  KelMathPoint2D uv;
  Eval2D(t, &uv);
  oParam.SetParam(uv.x, uv.y);
}

KelSurParam KelPCurve::EvalSurParam(const KelCrvParam& t) const {
  KelSurParam p;
  EvalSurParam(t, p);
  return p;
}

void KelPCurve::Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1, KelMathVector* oD2) const {
  KelMathPoint2D uv;
  KelMathVector2D d1, d2;
  Eval2D(t, &uv, oD1 || oD2 ? &d1 : nullptr, oD2 ? &d2 : nullptr);
  KelMathVector su, sv, suu, suv, svv;
  _surface->Eval(KelSurParam(uv.x, uv.y), oPoint, oD1 || oD2 ? &su : nullptr, oD1 || oD2 ? &sv : nullptr,
                 oD2 ? &suu : nullptr, oD2 ? &suv : nullptr, oD2 ? &svv : nullptr);
  // The chain rule through the surface: C' = Su u' + Sv v', and
  // C'' = Suu u'^2 + 2 Suv u'v' + Svv v'^2 + Su u'' + Sv v''.
  if (oD1) *oD1 = su * d1.x + sv * d1.y;
  if (oD2)
    *oD2 = suu * (d1.x * d1.x) + suv * (2 * d1.x * d1.y) + svv * (d1.y * d1.y) + su * d2.x + sv * d2.y;
}

namespace {

// The roots in [0, 1] of the polynomial of Bernstein coefficients c over [a, b] of the arc's
// parameter, appended to roots: a piece whose coefficients keep one sign has none, one whose
// coefficients change sign once has exactly one, found by bisection; others are halved (de
// Casteljau). A piece where the polynomial is negligible (below tiny) gives its middle.
void BernsteinRoots(const std::vector<double>& c, double a, double b, double tiny, int depth,
                    std::vector<double>& roots) {
  const size_t n = c.size();
  int changes = 0, last = 0;
  for (double x : c) {
    const int sign = x > tiny ? 1 : x < -tiny ? -1 : 0;
    if (sign && last && sign != last) ++changes;
    if (sign) last = sign;
  }
  if (!last || depth > 48) {
    roots.push_back((a + b) / 2);
    return;
  }
  if (changes == 0) return;
  // The value at s in [0, 1] of the piece, by de Casteljau.
  std::vector<double> work(n);
  auto value = [&](double s) {
    work = c;
    for (size_t r = 1; r < n; ++r)
      for (size_t i = 0; i + r < n; ++i) work[i] = (1 - s) * work[i] + s * work[i + 1];
    return work[0];
  };
  if (changes == 1) {
    int left = 0;
    for (double x : c)
      if (std::fabs(x) > tiny) {
        left = x > 0 ? 1 : -1;
        break;
      }
    double lo = 0, hi = 1;
    for (int k = 0; k < 60 && hi - lo > 1e-16; ++k) {
      const double mid = (lo + hi) / 2, v = value(mid);
      if (std::fabs(v) <= tiny) lo = hi = mid;
      else if ((v > 0 ? 1 : -1) == left) lo = mid;
      else hi = mid;
    }
    roots.push_back(a + (b - a) * (lo + hi) / 2);
    return;
  }
  // The two halves' coefficients: the left edge and the right edge of the triangle.
  std::vector<double> left(n), right(n);
  work = c;
  for (size_t r = 0; r < n; ++r) {
    left[r] = work[0];
    right[n - 1 - r] = work[n - 1 - r];
    for (size_t i = 0; i + r + 1 < n; ++i) work[i] = (work[i] + work[i + 1]) / 2;
  }
  const double mid = (a + b) / 2;
  BernsteinRoots(left, a, mid, tiny, depth + 1, roots);
  BernsteinRoots(right, mid, b, tiny, depth + 1, roots);
}

// The product of two polynomials in Bernstein form, of degrees p and q.
std::vector<double> BernsteinProduct(const std::vector<double>& f, const std::vector<double>& g) {
  const int p = static_cast<int>(f.size()) - 1, q = static_cast<int>(g.size()) - 1;
  auto choose = [](int n, int k) {
    double value = 1;
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
  };
  std::vector<double> product(p + q + 1, 0.0);
  for (int i = 0; i <= p; ++i)
    for (int j = 0; j <= q; ++j) product[i + j] += choose(p, i) * choose(q, j) * f[i] * g[j];
  for (int k = 0; k <= p + q; ++k) product[k] /= choose(p + q, k);
  return product;
}

// The parameters in [0, 1] of a Bezier arc where one of its coordinates turns: the roots of
// the derivative's numerator, N' D - N D' for N / D the coordinate (D = 1 without weights).
void TurningParameters(const Handle(Geom2d_BezierCurve)& arc, std::vector<double>& turns) {
  const int degree = arc->Degree();
  if (degree < 2 && !arc->IsRational()) return;
  std::vector<double> weights(degree + 1, 1.0);
  for (int i = 0; i <= degree; ++i) weights[i] = arc->Weight(i + 1);
  for (int coordinate = 1; coordinate <= 2; ++coordinate) {
    std::vector<double> numerator(degree + 1);
    for (int i = 0; i <= degree; ++i) numerator[i] = weights[i] * arc->Pole(i + 1).Coord(coordinate);
    auto derived = [&](const std::vector<double>& f) {
      std::vector<double> d(degree);
      for (int i = 0; i < degree; ++i) d[i] = f[i + 1] - f[i];
      return d;
    };
    std::vector<double> turning = derived(numerator);
    if (arc->IsRational()) {
      const std::vector<double> a = BernsteinProduct(turning, weights), b = BernsteinProduct(derived(weights), numerator);
      turning.assign(a.size(), 0.0);
      for (size_t k = 0; k < a.size(); ++k) turning[k] = a[k] - b[k];
    }
    double scale = 0;
    for (double x : turning) scale = std::max(scale, std::fabs(x));
    if (scale == 0) continue;
    BernsteinRoots(turning, 0, 1, 1e-13 * scale, 0, turns);
  }
}

// The exact box of a B-spline or Bezier p-curve over [low, high]: the curve at the ends, at
// the knots between and wherever a coordinate turns inside an arc of its Bezier form; false
// for other kinds of curve, and for a periodic curve or limits beyond the curve's range.
bool ExactBox(const Handle(Geom2d_Curve)& curve, double low, double high, Bnd_Box2d& box) {
  Handle(Geom2d_Curve) basis = curve;
  while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(basis)) basis = trimmed->BasisCurve();
  const double slack = Precision::PConfusion();
  if (basis->IsPeriodic() || low < basis->FirstParameter() - slack || high > basis->LastParameter() + slack ||
      !(high > low))
    return false;
  low = std::max(low, basis->FirstParameter()), high = std::min(high, basis->LastParameter());
  std::vector<Handle(Geom2d_BezierCurve)> arcs;
  std::vector<double> knots;
  if (auto bspline = Handle(Geom2d_BSplineCurve)::DownCast(basis)) {
    Geom2dConvert_BSplineCurveToBezierCurve convert(bspline, low, high, slack);
    TColStd_Array1OfReal bounds(1, convert.NbArcs() + 1);
    convert.Knots(bounds);
    for (int i = 1; i <= convert.NbArcs(); ++i) arcs.push_back(convert.Arc(i));
    for (int i = bounds.Lower(); i <= bounds.Upper(); ++i) knots.push_back(bounds(i));
  } else if (auto bezier = Handle(Geom2d_BezierCurve)::DownCast(basis)) {
    auto arc = Handle(Geom2d_BezierCurve)::DownCast(bezier->Copy());
    arc->Segment(low, high);
    arcs.push_back(arc);
    knots = {low, high};
  } else {
    return false;
  }
  auto add = [&](double t) { box.Add(curve->Value(std::min(high, std::max(low, t)))); };
  add(low);
  add(high);
  std::vector<double> turns;
  for (size_t i = 0; i < arcs.size(); ++i) {
    add(knots[i]);
    turns.clear();
    TurningParameters(arcs[i], turns);
    for (double s : turns) add(knots[i] + s * (knots[i + 1] - knots[i]));
  }
  return true;
}

}  // namespace

void KelPCurve::GetParamBox(KelSurLimits& oBox) const {
  const double low = std::min(GetLimits().GetLow(), GetLimits().GetHigh());
  const double high = std::max(GetLimits().GetLow(), GetLimits().GetHigh());
  if (_rep->curve->IsKind(STANDARD_TYPE(Geom2d_Line))) {
    const KelSurParam a = EvalSurParam(KelCrvParam(low));
    KelSurLimits box(a, a);
    box.AddInside(EvalSurParam(KelCrvParam(high)));
    oBox = box;
    return;
  }
  // The kernel's optimal box searches the curve's coordinates for their extremes: kept.
  Measures* kept = GetMeasures();
  if (kept && kept->hasBox && Measures::Same(kept->boxLimits, low, high)) {
    oBox = KelSurLimits(kept->boxULow, kept->boxUHigh, kept->boxVLow, kept->boxVHigh);
    return;
  }
  Bnd_Box2d box;
  try {
    if (!ExactBox(_rep->curve, low, high, box)) BndLib_Add2dCurve::AddOptimal(_rep->curve, low, high, 0.0, box);
  }
  KEL_OCCT_CATCH("p-curve parameter box")
  double uLow = 0, vLow = 0, uHigh = 0, vHigh = 0;
  box.Get(uLow, vLow, uHigh, vHigh);
  oBox = KelSurLimits(uLow, uHigh, vLow, vHigh);
  if (kept) {
    kept->hasBox = true;
    kept->boxLimits = KelCrvLimits(low, high);
    kept->boxULow = uLow, kept->boxUHigh = uHigh, kept->boxVLow = vLow, kept->boxVHigh = vHigh;
  }
}

void KelPCurve::GetMaxLimits(KelCrvLimits& oLimits) const {
  double size = GetContainer() ? GetContainer()->GetModelSize() : 1.0e5;
  double first = _rep->curve->FirstParameter(), last = _rep->curve->LastParameter();
  oLimits.SetLimits(Precision::IsInfinite(first) ? -size : first, Precision::IsInfinite(last) ? size : last);
}

bool KelPCurve::IsPeriodic() const { return _rep->curve->IsPeriodic(); }

double KelPCurve::GetPeriod() const { return IsPeriodic() ? _rep->curve->Period() : 0; }

Handle(Geom2d_Curve) KelOcctPCurve2d(const KelPCurve* pcurve) {
  KEL_NULLTRAP(pcurve);
  return pcurve->GetRep().curve;
}

KelPCurve* KelOcctMakePCurve(KelGeoFactory* factory, KelSurface* surface, const Handle(Geom2d_Curve)& curve,
                             double first, double last) {
  KEL_NULLTRAP(factory);
  KEL_NULLTRAP(surface);
  if (curve.IsNull()) KelGevnull(__FILE__, __LINE__);
  KelOcctSilence();
  auto rep = std::make_unique<KelPCurve::Rep>();
  rep->curve = curve;
  while (rep->curve->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)))
    rep->curve = Handle(Geom2d_TrimmedCurve)::DownCast(rep->curve)->BasisCurve();
  rep->Set(rep->curve);
  KelCrvLimits limits(first, last);
  if (rep->curve->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve)))
    return factory->Adopt(new KelPNurbs(surface, std::move(rep), limits));
  return factory->Adopt(new KelPCurve(surface, std::move(rep), limits));
}

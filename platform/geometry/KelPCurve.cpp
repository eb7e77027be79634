#include "KelPCurve.h"

#include <algorithm>

#include <Bnd_Box2d.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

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
    _rep->curve = new Geom2d_Line(KelToOcct2d<gp_Pnt2d>(start.GetPoint2D()), KelToOcct2d<gp_Dir2d>(direction));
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
    if (oD2)
      _rep->curve->D2(t.GetParam(), p, d1, d2);
    else if (oD1)
      _rep->curve->D1(t.GetParam(), p, d1);
    else
      _rep->curve->D0(t.GetParam(), p);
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
    BndLib_Add2dCurve::AddOptimal(_rep->curve, low, high, 0.0, box);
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
  KelCrvLimits limits(first, last);
  if (rep->curve->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve)))
    return factory->Adopt(new KelPNurbs(surface, std::move(rep), limits));
  return factory->Adopt(new KelPCurve(surface, std::move(rep), limits));
}

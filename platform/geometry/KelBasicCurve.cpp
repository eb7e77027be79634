/*
 * Wraps a kernel curve as a host curve with its own limits and type code. KelOcctMakeCurve strips
 * any trimming, derives the code from the bare curve and hands the new object to the factory.
 * Evaluation and periodicity then go straight to the kernel curve, while the trimming survives
 * only in the limits.
 */
#include "KelBasicCurve.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "KelGeoFactory.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"

KEL_IMPLEMENT_CLASS(KelBasicCurve, KelCurve)

struct KelBasicCurve::Rep {
  Handle(Geom_Curve) curve;
};

namespace {

// The kind must be tested on an untrimmed curve: a Geom_TrimmedCurve over a line would get the
// "other" code.
unsigned int TypeCodeOf(const Handle(Geom_Curve)& curve) {
  if (curve->IsKind(STANDARD_TYPE(Geom_Line))) return KelLineTypeCode;
  if (curve->IsKind(STANDARD_TYPE(Geom_Circle))) return KelCircleTypeCode;
  if (curve->IsKind(STANDARD_TYPE(Geom_Ellipse))) return KelEllipseTypeCode;
  if (curve->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) return KelNurbsCurveTypeCode;
  return KelOtherCurveTypeCode;
}

// Trimmed curves are unwrapped: the limits carry the trimming, the kind is the basis's.
Handle(Geom_Curve) Untrimmed(Handle(Geom_Curve) curve) {
  while (curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
    curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
  return curve;
}

}  // namespace

KelBasicCurve::KelBasicCurve(std::unique_ptr<Rep>&& rep, unsigned int typeCode, const KelCrvLimits& limits)
    : _rep(std::move(rep)), _typeCode(typeCode) {
  InitLimits(limits);
}

// Defined here because destroying the unique_ptr needs the complete Rep, which the header only
// declares.
KelBasicCurve::~KelBasicCurve() = default;

void KelBasicCurve::GetMaxLimits(KelCrvLimits& oLimits) const {
  double size = GetContainer() ? GetContainer()->GetModelSize() : 1.0e5;
  double first = _rep->curve->FirstParameter(), last = _rep->curve->LastParameter();
  // Infinite ends are cut to the model size: a line outside a factory gets [-100000, 100000],
  // while a full circle keeps [0, 2π].
  oLimits.SetLimits(Precision::IsInfinite(first) ? -size : first, Precision::IsInfinite(last) ? size : last);
}

void KelBasicCurve::Eval(const KelCrvParam& t, KelMathPoint* oPoint, KelMathVector* oD1, KelMathVector* oD2) const {
  gp_Pnt p;
  gp_Vec d1, d2;
  try {
    // The highest derivative asked for picks the kernel call, which also fills the lower ones, so
    // each output requested below has been computed.
    if (oD2)
      _rep->curve->D2(t.GetParam(), p, d1, d2);
    else if (oD1)
      _rep->curve->D1(t.GetParam(), p, d1);
    else
      _rep->curve->D0(t.GetParam(), p);
  }
  KEL_OCCT_CATCH("curve evaluation")
  if (oPoint) *oPoint = KelFromOcct3d<KelMathPoint>(p);
  if (oD1) *oD1 = KelFromOcct3d<KelMathVector>(d1);
  if (oD2) *oD2 = KelFromOcct3d<KelMathVector>(d2);
}

bool KelBasicCurve::IsPeriodic() const { return _rep->curve->IsPeriodic(); }

// The kernel raises an error when asked for the period of a curve that has none, hence the test
// first.
double KelBasicCurve::GetPeriod() const { return IsPeriodic() ? _rep->curve->Period() : 0; }

double KelBasicCurve::GetRadius() const {
  auto circle = Handle(Geom_Circle)::DownCast(_rep->curve);
  return circle.IsNull() ? 0 : circle->Radius();
}

// The handle shares the curve's geometry, so a change made through it would bypass the stored type
// code and limits.
Handle(Geom_Curve) KelOcctBasicCurve(const KelBasicCurve* curve) {
  KEL_NULLTRAP(curve);
  return curve->GetRep().curve;
}

// first and last are the caller's and are not read from the curve. They stay valid after
// unwrapping, since a trimmed curve and its basis share one parameter.
KelBasicCurve* KelOcctMakeCurve(KelGeoFactory* factory, const Handle(Geom_Curve)& curve, double first, double last) {
  KEL_NULLTRAP(factory);
  if (curve.IsNull()) KelGevnull(__FILE__, __LINE__);
  KelOcctSilence();
  auto rep = std::make_unique<KelBasicCurve::Rep>();
  rep->curve = Untrimmed(curve);
  unsigned int code = TypeCodeOf(rep->curve);
  return factory->Adopt(new KelBasicCurve(std::move(rep), code, KelCrvLimits(first, last)));
}

/*
 * Holds a curve and a parameter, and evaluates the curve afresh at each request for coordinates,
 * storing no position.
 */
#include "KelPointOnCurve.h"

#include "KelCurve.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelPointOnCurve, KelPoint)

KelPointOnCurve::KelPointOnCurve(KelCurve* curve, const KelCrvParam& param) : _curve(curve), _param(param) {
  KEL_NULLTRAP(curve);
}

KelPointOnCurve::~KelPointOnCurve() = default;

void KelPointOnCurve::GetCoord(KelMathPoint& oPoint) const { oPoint = _curve->EvalPoint(_param); }

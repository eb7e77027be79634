#include "KelPointOnEdgeCurve.h"

#include "KelEdgeCurve.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelPointOnEdgeCurve, KelPoint)

KelPointOnEdgeCurve::KelPointOnEdgeCurve(KelEdgeCurve* edgeCurve, const KelCrvParam& param)
    : _edgeCurve(edgeCurve), _param(param) {
  KEL_NULLTRAP(edgeCurve);
  for (int i = 1; i <= edgeCurve->GetNumberOfCurves(); ++i)
    _memberParams.push_back(edgeCurve->ConvertToMember(param, i));
  _point = edgeCurve->EvalPoint(param);
}

KelPointOnEdgeCurve::~KelPointOnEdgeCurve() = default;

const KelCrvParam& KelPointOnEdgeCurve::GetParam(int i) const {
  if (i < 1 || i > static_cast<int>(_memberParams.size()))
    KelFatalErrorSimple("point on edge curve: member out of range", __FILE__, __LINE__);
  return _memberParams[static_cast<size_t>(i - 1)];
}

bool KelPointOnEdgeCurve::GetParam(const KelCurve* member, KelCrvParam& oParam) const {
  int i = _edgeCurve->Locate(member);
  if (!i) return false;
  oParam = GetParam(i);
  return true;
}

/*
 * Keeps a point of an edge curve as an edge parameter, one parameter per member and a 3D position.
 * Each constructor settles the edge parameter first and derives the rest from it; AddParam later
 * replaces one member's value and leaves the others and the position alone. Members count from 1,
 * their stored parameters from 0.
 */
#include "KelPointOnEdgeCurve.h"

#include "KelEdgeCurve.h"
#include "KelGeometricError.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelPointOnEdgeCurve, KelPoint)

KelPointOnEdgeCurve::KelPointOnEdgeCurve(KelEdgeCurve* edgeCurve, const KelCrvParam& param)
    : _edgeCurve(edgeCurve), _param(param) {
  KEL_NULLTRAP(edgeCurve);
  ComputeMemberParams();
}

KelPointOnEdgeCurve::KelPointOnEdgeCurve(KelEdgeCurve* edgeCurve, KelCurve* member, const KelCrvParam& memberParam)
    : _edgeCurve(edgeCurve) {
  KEL_NULLTRAP(edgeCurve);
  const int i = MemberIndex(member);
  _param = edgeCurve->ConvertFromMember(i, memberParam);
  ComputeMemberParams();
  // Puts back the exact value given, as converting it to the edge curve and back may round it.
  _memberParams[static_cast<size_t>(i - 1)] = memberParam;
}

int KelPointOnEdgeCurve::MemberIndex(const KelCurve* member) const {
  int i = _edgeCurve->Locate(member);
  if (!i) KEL_GEOMETRIC_REQUEST_ERROR("point on edge curve: the curve is not a member");
  return i;
}

// Needs _param set beforehand, and discards values set through AddParam.
void KelPointOnEdgeCurve::ComputeMemberParams() {
  _memberParams.clear();
  for (int i = 1; i <= _edgeCurve->GetNumberOfCurves(); ++i)
    _memberParams.push_back(_edgeCurve->ConvertToMember(_param, i));
  _point = _edgeCurve->EvalPoint(_param);
}

void KelPointOnEdgeCurve::AddParam(const KelCurve* member, const KelCrvParam& memberParam) {
  _memberParams[static_cast<size_t>(MemberIndex(member) - 1)] = memberParam;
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

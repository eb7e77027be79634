#pragma once
#include <vector>

#include "KelCrvParam.h"
#include "KelPoint.h"
#include "KelRef.h"

class KelCurve;
class KelEdgeCurve;

// A point of an edge curve: its parameter on the edge curve, one parameter per member curve
// (in the members' order) and the 3D point. It holds a reference on the edge curve.
class KelPointOnEdgeCurve : public KelPoint {
  KEL_DECLARE_CLASS(KelPointOnEdgeCurve)
 public:
  KelPointOnEdgeCurve(KelEdgeCurve* edgeCurve, const KelCrvParam& param);
  // The point at the parameter of one member; the other members' parameters follow from it.
  // A curve that is not a member is refused with a host error.
  KelPointOnEdgeCurve(KelEdgeCurve* edgeCurve, KelCurve* member, const KelCrvParam& memberParam);
  unsigned int GetTypeId() const override { return KelPointOnEdgeCurveTypeCode; }

  KelEdgeCurve* GetEdgeCurve() const { return _edgeCurve.Get(); }
  const KelCrvParam& GetParam() const { return _param; }
  // The parameter on member i (from 1); a number out of range goes to the fatal routine.
  const KelCrvParam& GetParam(int i) const;
  // The parameter on a member given by its curve; false when it is not a member.
  bool GetParam(const KelCurve* member, KelCrvParam& oParam) const;
  // Sets the parameter of a member, as the one who builds the point knows it (the end of a
  // member's limits); a curve that is not a member is refused with a host error.
  void AddParam(const KelCurve* member, const KelCrvParam& memberParam);
  using KelPoint::GetCoord;
  void GetCoord(KelMathPoint& oPoint) const override { oPoint = _point; }

 protected:
  ~KelPointOnEdgeCurve() override;

 private:
  KelRef<KelEdgeCurve> _edgeCurve;
  KelCrvParam _param;
  std::vector<KelCrvParam> _memberParams;
  KelMathPoint _point;

  int MemberIndex(const KelCurve* member) const;
  void ComputeMemberParams();
};

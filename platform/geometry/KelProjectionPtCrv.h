#pragma once
#include <vector>

#include "KelCrvParam.h"
#include "KelGeoOperator.h"
#include "KelMathPoint.h"

class KelCurve;
class KelMathVector;
class KelPoint;

// The orthogonal projections of a point on a curve within its current limits: every point
// of the curve where the segment to the point is square to the tangent, nearest first. Zero
// solutions is an answer: the centre of a circle projects nowhere, being at the same
// distance from all of it.
class KelProjectionPtCrv : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelProjectionPtCrv)
 public:
  KelProjectionPtCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelPoint* point,
                     KelCurve* curve);
  static constexpr const char* OperatorId = "KelProjectionPtCrv";
  const char* GetOperatorId() const override { return OperatorId; }

  int GetNumberOfSolutions() const { return static_cast<int>(_solutions.size()); }
  // Solutions are numbered from 1; a number out of range goes to the fatal routine.
  KelCrvParam GetParam(int i) const;
  KelMathPoint GetPoint(int i) const;
  double GetDistance(int i) const;

 protected:
  int RunOperator() override;

 private:
  struct Solution {
    double param, distance;
  };
  const Solution& At(int i) const;
  KelPoint* _point;
  KelCurve* _curve;
  std::vector<Solution> _solutions;
};

// direction must be null: the projection along a direction is not built (host error).
KelProjectionPtCrv* KelCreateProjection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                        KelPoint* point, KelCurve* curve, const KelMathVector* direction,
                                        int skill = 0);

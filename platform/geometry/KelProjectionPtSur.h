#pragma once
#include <vector>

#include "KelGeoOperator.h"
#include "KelMathPoint.h"
#include "KelSurParam.h"

class KelMathVector;
class KelPoint;
class KelSurface;

// The orthogonal projections of a point on a surface within its current limits, nearest
// first. Zero solutions is an answer (the centre of a sphere, a point on a cylinder's axis).
class KelProjectionPtSur : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelProjectionPtSur)
 public:
  KelProjectionPtSur(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelPoint* point,
                     KelSurface* surface);
  static constexpr const char* OperatorId = "KelProjectionPtSur";
  const char* GetOperatorId() const override { return OperatorId; }

  int GetNumberOfSolutions() const { return static_cast<int>(_solutions.size()); }
  // From 1; a number out of range goes to the fatal routine.
  KelSurParam GetParam(int i) const;
  KelMathPoint GetPoint(int i) const;
  double GetDistance(int i) const;

 protected:
  int RunOperator() override;

 private:
  struct Solution {
    KelSurParam param;
    double distance;
  };
  const Solution& At(int i) const;
  KelPoint* _point;
  KelSurface* _surface;
  std::vector<Solution> _solutions;
};

// direction must be null: the projection along a direction is not built (host error).
KelProjectionPtSur* KelCreateProjection(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                        KelPoint* point, KelSurface* surface, const KelMathVector* direction,
                                        int skill = 0);

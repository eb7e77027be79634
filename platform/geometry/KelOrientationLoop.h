#pragma once
#include "KelGeoOperator.h"
#include "KelLoopGeometry.h"

// The sense of a loop of p-curves in the parameter plane of their surface, from the signed
// area it bounds (gaps closed by straight segments): +1 counterclockwise, -1 clockwise, 0
// when the area is nil against the square of the loop's size (a loop that goes out and
// back along itself).
class KelOrientationLoop : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelOrientationLoop)
 public:
  KelOrientationLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, int count,
                     KelPCurve* const* pcurves, const KelCrvParam* starts, const KelCrvParam* ends);
  static constexpr const char* OperatorId = "KelOrientationLoop";
  const char* GetOperatorId() const override { return OperatorId; }

  int GetOrientation() const { return _orientation; }
  double GetSignedArea() const { return _area; }

 protected:
  // 1 for an empty loop.
  int RunOperator() override;

 private:
  KelLoopGeometry _loop;
  int _orientation = 0;
  double _area = 0;
};

// p-curve i runs from starts[i] to ends[i] (a start above the end runs against the
// p-curve's parameter). A missing p-curve goes to the null trap.
KelOrientationLoop* KelCreateOrientationLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                             int count, KelPCurve* const* pcurves, const KelCrvParam* starts,
                                             const KelCrvParam* ends);

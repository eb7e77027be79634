#pragma once
#include "KelGeoOperator.h"
#include "KelLoopGeometry.h"
#include "KelSurParam.h"

// Where a point of a surface lies against a loop of p-curves on that surface:
//   0  on the loop: its point of space lies within the tolerance (a length of space) of a
//      p-curve of the loop;
//   1  inside: the loop turns round it in the parameter plane, in either sense;
//  -1  outside.
// The loop's gaps are closed by straight segments of the parameter plane.
class KelPositionPtLoop : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelPositionPtLoop)
 public:
  // p-curve i runs from starts[i] to ends[i]; the arrays are copied. A missing p-curve goes
  // to the null trap. Every skill value gives the same answer.
  KelPositionPtLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, const KelSurParam& point,
                    int count, KelPCurve* const* pcurves, const KelCrvParam* starts, const KelCrvParam* ends,
                    double tolerance, int skill = 0);
  static constexpr const char* OperatorId = "KelPositionPtLoop";
  const char* GetOperatorId() const override { return OperatorId; }

  int GetPosition() const { return _position; }

 protected:
  // 1 for an empty loop (the position stays -1).
  int RunOperator() override;

 private:
  KelSurParam _point;
  KelLoopGeometry _loop;
  double _tolerance;
  int _position = -1;
};

KelPositionPtLoop* KelPGMCreatePositionPtLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                              const KelSurParam& point, int count, KelPCurve* const* pcurves,
                                              const KelCrvParam* starts, const KelCrvParam* ends, double tolerance,
                                              int skill = 0);

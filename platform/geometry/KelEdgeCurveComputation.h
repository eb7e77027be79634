#pragma once
#include "KelGeoOperator.h"

class KelCurve;
class KelEdgeCurve;

// The edge curve of two curves that run along each other (the p-curves of an edge on its
// two faces): a merged curve over their current limits, whose correspondence pairs each
// parameter of the first curve with the nearest point of the second one, so that the gap
// at matched parameters is the distance between the curves there. The ends are matched end
// to end, in the sense that brings them nearest. The merged curve carries its largest gap;
// whether that gap is acceptable is the caller's judgement.
class KelEdgeCurveComputation : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelEdgeCurveComputation)
 public:
  KelEdgeCurveComputation(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelCurve* curve1,
                          KelCurve* curve2);
  static constexpr const char* OperatorId = "KelEdgeCurveComputation";
  const char* GetOperatorId() const override { return OperatorId; }

  // The edge curve made by the run, borrowed from the factory; null before a run that
  // succeeded.
  KelEdgeCurve* GetResult() const { return _result; }

 protected:
  // 1 when a curve has no length to match.
  int RunOperator() override;

 private:
  KelCurve* _curve1;
  KelCurve* _curve2;
  KelEdgeCurve* _result = nullptr;
};

// Null without factory or curve.
KelEdgeCurveComputation* KelCreateEdgeCurveComputation(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                       KelCurve* curve1, KelCurve* curve2);

#pragma once
#include "KelCrvLimits.h"
#include "KelGeoOperator.h"

class KelCurve;

// The 1D mass properties of a curve over its current limits or the given ones: its length,
// the integral of the norm of its first derivative (exact for lines and circles).
class KelDynMassProperties1D : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelDynMassProperties1D)
 public:
  KelDynMassProperties1D(KelSoftwareConfiguration* configuration, KelCurve* curve, const KelCrvLimits& limits);
  static constexpr const char* OperatorId = "KelDynMassProperties1D";
  const char* GetOperatorId() const override { return OperatorId; }

  // Runs the operator at the first call.
  double GetLength();

 protected:
  int RunOperator() override;

 private:
  KelCurve* _curve;
  KelCrvLimits _limits;
  bool _done = false;
  double _length = 0;
};

// limits null: the curve's current limits. Null without curve.
KelDynMassProperties1D* KelDynCreateMassProperties1D(KelSoftwareConfiguration* configuration, KelCurve* curve,
                                                     const KelCrvLimits* limits = nullptr);

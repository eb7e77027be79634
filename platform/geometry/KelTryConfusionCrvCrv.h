#pragma once
#include <vector>

#include "KelConfusionZoneFinder.h"
#include "KelCrvLimits.h"
#include "KelGeoOperator.h"

class KelCurve;

// The confusion zones of two limited curves: the stretches where they run within the
// tolerance of each other in space (see KelConfusionZoneFinder for what makes a zone).
class KelTryConfusionCrvCrv : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelTryConfusionCrvCrv)
 public:
  KelTryConfusionCrvCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration, KelCurve* curve1,
                        const KelCrvLimits& limits1, KelCurve* curve2, const KelCrvLimits& limits2,
                        double tolerance);
  static constexpr const char* OperatorId = "KelTryConfusionCrvCrv";
  const char* GetOperatorId() const override { return OperatorId; }

  // 1 when the run found at least one confusion zone, else 0.
  int GetConfusion() const { return _zones.empty() ? 0 : 1; }
  // The tolerance the operator was made with.
  double GetTolerance() const { return _tolerance; }
  // The tolerance of the latest run of an operator of this kind in the process (0 before
  // any), so that a caller that makes and deletes its own operators can be checked.
  static double GetLastRunTolerance();
  int GetNumberOfConfusions() const { return static_cast<int>(_zones.size()); }
  // The next zone, the first one at the first call: its limits on each curve (low to high).
  // Answers 0, leaving the limits alone, when no zone is left.
  int NextConfusion(KelCrvLimits& oLimits1, KelCrvLimits& oLimits2);

 protected:
  int RunOperator() override;

 private:
  KelCurve* _curve1;
  KelCurve* _curve2;
  KelCrvLimits _limits1, _limits2;
  double _tolerance;
  std::vector<KelConfusionZone> _zones;
  size_t _next = 0;
};

// Null when a curve is missing.
KelTryConfusionCrvCrv* KelCreateTryConfusionCrvCrv(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                                   KelCurve* curve1, const KelCrvLimits& limits1, KelCurve* curve2,
                                                   const KelCrvLimits& limits2, double tolerance);

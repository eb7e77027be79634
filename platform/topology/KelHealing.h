#pragma once
#include "KelTopOperator.h"

class KelBody;

// The host's healing operator of single-shell bodies. Like the body healer
// (KelTopBodyHealerOperator) it cannot heal: Run answers CannotHeal, there is no result body
// and the largest G0 deviation is 0.
class KelHealing : public KelTopOperator {
  KEL_DECLARE_CLASS(KelHealing)
 public:
  enum { Healed = 0, CannotHeal = 1 };
  KelHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
  // The host's first option (the module sets it to 0); nothing here depends on it.
  void SetOption(int) {}
  int RunOperator() override { return CannotHeal; }
  double GetG0MaxDeviation() const { return 0; }
};

// A new operator, removed by the caller (Remove).
KelHealing* KelCreateHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);

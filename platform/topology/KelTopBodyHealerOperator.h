#pragma once
#include "KelTopOperator.h"

class KelBody;

// The host's body healer. Healing would rebuild a body through Open CASCADE's shape healing and
// bring the healed shape back into the host topology; that way back is not built, so the
// healer answers that it cannot heal: Run answers CannotHeal and there is no result body.
class KelTopBodyHealerOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelTopBodyHealerOperator)
 public:
  enum { Healed = 0, CannotHeal = 1 };
  KelTopBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
  int RunOperator() override { return CannotHeal; }
  // The healed bodies: none.
  void GetResultBodies(KelListPtrKelBody& bodies) const { bodies.RemoveAll(); }
};

// A new operator, removed by the caller (Remove).
KelTopBodyHealerOperator* KelCreateBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);

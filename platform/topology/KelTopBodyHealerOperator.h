#pragma once
#include "KelTopOperator.h"

class KelBody;

// The host's body healer: heals the body through Open CASCADE's shape healing
// (KelTopShapeHealing) into one new body of the factory, journalled into the top data's
// journal. Run answers Healed with that body as the one result body, or the body itself when
// it was valid already; CannotHeal with no result body when the healing does not make it
// valid. The body given is never changed.
class KelTopBodyHealerOperator : public KelTopOperator {
  KEL_DECLARE_CLASS(KelTopBodyHealerOperator)
 public:
  enum { Healed = 0, CannotHeal = 1 };
  KelTopBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
  ~KelTopBodyHealerOperator() override;
  int RunOperator() override;
  // The healed bodies: the result, or none.
  void GetResultBodies(KelListPtrKelBody& bodies) const;

 private:
  KelBody* _body;  // one reference
};

// A new operator, removed by the caller (Remove).
KelTopBodyHealerOperator* KelCreateBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);

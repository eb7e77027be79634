#pragma once
#include "KelTopOperator.h"

class KelBody;

// The host's healing operator of single-shell bodies: heals the body through Open CASCADE's
// shape healing (KelTopShapeHealing), as the body healer does. Run answers Healed with the
// healed body as result (the body itself when it was valid already), or CannotHeal with no
// result; the largest G0 deviation is the widest gap the result's cells still hold together
// (their largest tolerance), 0 without result.
class KelHealing : public KelTopOperator {
  KEL_DECLARE_CLASS(KelHealing)
 public:
  enum { Healed = 0, CannotHeal = 1 };
  KelHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);
  ~KelHealing() override;
  // The host's first option (the module sets it to 0); nothing here depends on it.
  void SetOption(int) {}
  int RunOperator() override;
  double GetG0MaxDeviation() const { return _maxDeviation; }

 private:
  KelBody* _body;  // one reference
  double _maxDeviation = 0;
};

// A new operator, removed by the caller (Remove).
KelHealing* KelCreateHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body);

/*
 * Runs the shape healing on one body, which the operator holds by a reference from construction to
 * destruction.
 */
#include "KelHealing.h"

#include "KelBody.h"
#include "KelNullTrap.h"
#include "KelTopShapeHealing.h"

KEL_IMPLEMENT_CLASS(KelHealing, KelTopOperator)

KelHealing::KelHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body)
    : KelTopOperator(factory, topData), _body(body) {
  if (_body) _body->AddRef();
}

KelHealing::~KelHealing() {
  if (_body) _body->Release();
}

int KelHealing::RunOperator() {
  KEL_NULLTRAP(_body);
  KelTopShapeHealing healing(GetFactory(), _body, GetTopData()->GetJournal());
  // Result and deviation are stored whether or not the healing succeeded; only the return value
  // tells the two cases apart.
  SetResult(healing.GetResult());
  _maxDeviation = healing.GetMaxDeviation();
  return healing.IsHealed() ? Healed : CannotHeal;
}

KelHealing* KelCreateHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body) {
  return new KelHealing(factory, topData, body);
}

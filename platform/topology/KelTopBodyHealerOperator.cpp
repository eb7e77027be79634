/*
 * Runs shape healing on a body that the operator keeps referenced, stores the outcome as the
 * operator's result and hands it out as a list of at most one body.
 */
#include "KelTopBodyHealerOperator.h"

#include "KelBody.h"
#include "KelNullTrap.h"
#include "KelTopShapeHealing.h"

KEL_IMPLEMENT_CLASS(KelTopBodyHealerOperator, KelTopOperator)

KelTopBodyHealerOperator::KelTopBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body)
    : KelTopOperator(factory, topData), _body(body) {
  // This reference, given back in the destructor, keeps the body alive between construction and
  // the run.
  if (_body) _body->AddRef();
}

KelTopBodyHealerOperator::~KelTopBodyHealerOperator() {
  if (_body) _body->Release();
}

int KelTopBodyHealerOperator::RunOperator() {
  KEL_NULLTRAP(_body);
  KelTopShapeHealing healing(GetFactory(), _body, GetTopData()->GetJournal());
  SetResult(healing.GetResult());
  return healing.IsHealed() ? Healed : CannotHeal;
}

void KelTopBodyHealerOperator::GetResultBodies(KelListPtrKelBody& bodies) const {
  // Emptying the list first means that a caller's earlier entries never pass for healed bodies.
  bodies.RemoveAll();
  if (GetResult()) bodies.Append(GetResult());
}

KelTopBodyHealerOperator* KelCreateBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body) {
  return new KelTopBodyHealerOperator(factory, topData, body);
}

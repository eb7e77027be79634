#include "KelTopBodyHealerOperator.h"

KEL_IMPLEMENT_CLASS(KelTopBodyHealerOperator, KelTopOperator)

KelTopBodyHealerOperator::KelTopBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody*)
    : KelTopOperator(factory, topData) {}

KelTopBodyHealerOperator* KelCreateBodyHealerOperator(KelGeoFactory* factory, const KelTopData* topData, KelBody* body) {
  return new KelTopBodyHealerOperator(factory, topData, body);
}

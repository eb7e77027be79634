#include "KelHealing.h"

KEL_IMPLEMENT_CLASS(KelHealing, KelTopOperator)

KelHealing::KelHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody*)
    : KelTopOperator(factory, topData) {}

KelHealing* KelCreateHealing(KelGeoFactory* factory, const KelTopData* topData, KelBody* body) {
  return new KelHealing(factory, topData, body);
}

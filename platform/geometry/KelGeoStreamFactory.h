#pragma once
#include "KelIGevStreamFactory.h"

// The host's own stream factory: the answer of a host operator that can be recorded but whose
// loader the host finds by itself. It lists no operator and names no library.
class KelGeoStreamFactory : public KelIGevStreamFactory {
 public:
  KelGeoStreamFactory() = default;
  ~KelGeoStreamFactory() override;
  int GetAvailableOperators(KelListValKelString& operators) override;
  void GetSharedlibOfOperator(const char* operatorId, char*& library) override;
};

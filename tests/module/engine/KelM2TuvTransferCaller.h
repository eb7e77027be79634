#pragma once
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"

// What a translator holds for a transfer: its factory and top data, and an engine on them.
struct KelM2TuvTransferCaller {
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(1e-3));
  KelRef<KelSoftwareConfiguration> configuration =
      KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData{configuration.Get()};
  KelM2TuvEngine* engine = KelM2TuvEngine::Create(factory.Get(), 1e-3, 1e-2, nullptr, &topData);
  ~KelM2TuvTransferCaller() { delete engine; }
};

#pragma once
#include <memory>

#include "KelM2TuvEngine.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopCubeFixture.h"
#include "KelTopData.h"

// A host unit cube and an engine on the cube's factory, made with a caller's top data.
struct KelM2TuvCubeBench {
  KelTopCube cube;
  KelSoftwareConfiguration* configuration = new KelSoftwareConfiguration();
  KelTopData topData{configuration};
  std::unique_ptr<KelM2TuvEngine> engine{KelM2TuvCreateEngine(cube.factory, 1e-3, 1e-2, nullptr, &topData)};

  ~KelM2TuvCubeBench() {
    engine.reset();
    configuration->Release();
  }
};

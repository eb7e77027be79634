/*
 * Follows the surface utility that an engine creates for itself when it has a factory, and the
 * global pointer that designates one of these utilities. Engines are created and deleted in a
 * chosen order to see the global pointer move on, fall back and end as null. The utility takes its
 * tolerances from the values the engine was created with.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvSurfUtility.h"
#include "KelSoftwareConfiguration.h"
#include "KelSurLimits.h"
#include "KelTopData.h"

namespace {

// Keeps together an engine and what it is created from. The members are initialised in the order
// declared, so the factory, the configuration and the top data exist before the engine is created
// with them.
struct EngineOn {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSoftwareConfiguration* configuration = new KelSoftwareConfiguration();
  KelTopData topData{configuration};
  std::unique_ptr<KelM2TuvEngine> engine;
  explicit EngineOn(bool withFactory = true)
      : engine(KelM2TuvCreateEngine(withFactory ? factory : nullptr, 1e-3, 1e-2, nullptr, &topData)) {}
  ~EngineOn() {
    // The engine goes first, since it was given the factory and the top data; only then are the
    // two references released.
    engine.reset();
    configuration->Release();
    factory->Release();
  }
};

}  // namespace

// Each engine owns its utility; the global one is the newest living engine's, so deleting the
// newer engine leaves the older one's parameters with a utility.
TEST(KelM2TuvEngineSurfUtility, TheGlobalUtilityFollowsTheNewestLivingEngine) {
  // Held by pointer so that the test, not the scope, decides which engine dies first.
  auto older = std::make_unique<EngineOn>();
  ASSERT_NE(older->engine->GetSurfUtility(), nullptr);
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility(), older->engine->GetSurfUtility());
  EXPECT_DOUBLE_EQ(older->engine->GetSurfUtility()->GetPCurveConfusionTolerance(), 1e-2);
  EXPECT_DOUBLE_EQ(older->engine->GetSurfUtility()->GetFactoryResolution(), 1e-3);
  auto newer = std::make_unique<EngineOn>();
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility(), newer->engine->GetSurfUtility());
  newer.reset();
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility(), older->engine->GetSurfUtility());

  const KelSurLimits unit(0, 1, 0, 1);
  KelM2TuvPatch patch(older->engine.get(), older->factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &unit), 0, 0,
                      nullptr);
  // Evaluated after the newer engine has gone, so it needs the global utility to have fallen back
  // to the older one.
  EXPECT_EQ(KelM2TuvPatchParam(&patch, {0, 0}).GetPosition().GetWord(), 9);
  older.reset();
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility(), nullptr);
}

TEST(KelM2TuvEngineSurfUtility, AnEngineWithoutFactoryHasNone) {
  EXPECT_EQ(KelCreateKelM2TuvSurfaceUtility(KelM2TuvTransferContext::None()), nullptr);
  EngineOn bare(false);
  ASSERT_NE(bare.engine, nullptr);
  // Without a factory the engine is still created; it merely has no utility, and the global
  // pointer stays null.
  EXPECT_EQ(bare.engine->GetSurfUtility(), nullptr);
  EXPECT_EQ(GetGlobalKelM2TuvSurfaceUtility(), nullptr);
}

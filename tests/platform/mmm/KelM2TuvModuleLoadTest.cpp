#include <dlfcn.h>
#include <gtest/gtest.h>

#include "KelBridgeM2Tuv.h"
#include "KelError.h"
#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMModuleLoader.h"

// This executable does not link the module: the M-model library loads it by its soname on its
// first call, and from then on reaches it through its bridge alone.
TEST(KelM2TuvModuleLoad, TheMModelLibraryLoadsTheModuleAndWorksThroughItsBridge) {
  ASSERT_EQ(dlopen(KelMMMModuleLoader::ModuleSoname, RTLD_NOW | RTLD_NOLOAD), nullptr);
  KelMMMEngine engine(nullptr, 1.0e-3, 1.0e-2);
  ASSERT_NE(engine.GetImplEngine(), nullptr);
  KelBridgeM2Tuv* bridge = KelBridgeM2Tuv::GetM2TuvImplement();
  ASSERT_NE(bridge, nullptr);
  void* module = dlopen(KelMMMModuleLoader::ModuleSoname, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(dlsym(module, KelMMMModuleLoader::EntryPointName), nullptr);
  dlclose(module);

  double resolution = 0, confusion = 0, deformation = 0;
  ASSERT_TRUE(engine.GetResolution(resolution));
  ASSERT_TRUE(engine.GetConfusion(confusion));
  EXPECT_NEAR(resolution, 1.0e-3, 1.0e-15);
  EXPECT_NEAR(confusion, 1.0e-2, 1.0e-15);
  ASSERT_TRUE(engine.SetDeformation(0.25));
  ASSERT_TRUE(engine.GetDeformation(deformation));
  EXPECT_NEAR(deformation, 0.25, 1.0e-15);
  EXPECT_EQ(engine.GetNbErrors(), 0);

  // Another call finds the same bridge rather than loading anew.
  KelError* error = nullptr;
  EXPECT_EQ(KelMMMModuleLoader::GetBridge(error), bridge);
  EXPECT_EQ(error, nullptr);
}

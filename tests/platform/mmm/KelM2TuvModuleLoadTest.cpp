#include <gtest/gtest.h>

#include <dlfcn.h>

#include "KelBridgeM2Tuv.h"
#include "KelError.h"
#include "KelMMMError.h"
#include "KelMMMModuleLoader.h"

// This executable does not link the module: the M-model library loads it by its soname.
TEST(KelM2TuvModuleLoad, TheMModelLibraryLoadsTheModuleAndReachesItsBridge) {
  ASSERT_EQ(dlopen(KelMMMModuleLoader::ModuleSoname, RTLD_NOW | RTLD_NOLOAD), nullptr);
  KelError* error = nullptr;
  KelBridgeM2Tuv* bridge = KelMMMModuleLoader::GetBridge(error);
  ASSERT_EQ(error, nullptr) << static_cast<KelMMMError*>(error)->GetText();
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), bridge);
  void* module = dlopen(KelMMMModuleLoader::ModuleSoname, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(dlsym(module, KelMMMModuleLoader::EntryPointName), nullptr);
  dlclose(module);

  // The module's bridge answers through its virtual table, and another load finds it there.
  EXPECT_EQ(bridge->_EngineFind(nullptr, 1), nullptr);
  EXPECT_EQ(KelMMMModuleLoader::GetBridge(error), bridge);
  EXPECT_EQ(error, nullptr);
}

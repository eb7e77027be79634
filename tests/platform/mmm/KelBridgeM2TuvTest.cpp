#include <gtest/gtest.h>

#include <memory>

#include "KelBridgeM2Tuv.h"
#include "KelError.h"
#include "KelMMMError.h"
#include "KelMMMModuleLoader.h"
#include "KelRecordingBridge.h"

TEST(KelBridgeM2Tuv, TheNewestBridgeIsCurrentAndADeadOneNever) {
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), nullptr);
  auto first = std::make_unique<KelRecordingBridge>();
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), first.get());
  auto second = std::make_unique<KelRecordingBridge>();
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), second.get());

  // A superseded bridge going leaves the current one alone.
  first.reset();
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), second.get());
  // The current one going leaves none rather than a dangling one.
  second.reset();
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), nullptr);
}

TEST(KelMMMModuleLoader, AnInstalledBridgeIsUsedWithoutLoadingAnything) {
  KelRecordingBridge bridge;
  KelError* error = nullptr;
  EXPECT_EQ(KelMMMModuleLoader::GetBridge(error), &bridge);
  EXPECT_EQ(error, nullptr);
}

TEST(KelMMMModuleLoader, AFailedLoadSaysWhatFailed) {
  struct Case {
    const char* soname;
    const char* msgId;
    const char* named;  // what the text must name
  };
  // The platform's own base library is loaded in every test and has no entry point.
  const Case cases[] = {
      {"libKelNoSuchModule.so.1", KelMMMError::ModuleNotLoaded, "libKelNoSuchModule.so.1"},
      {"libKelSys.so", KelMMMError::EntryPointMissing, KelMMMModuleLoader::EntryPointName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    KelError* error = KelMMMModuleLoader::LoadAndInit(c.soname, KelMMMModuleLoader::EntryPointName);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->GetMsgId(), c.msgId);
    EXPECT_STREQ(error->GetMsgCatalog(), KelMMMError::CatalogName);
    auto* mmmError = dynamic_cast<KelMMMError*>(error);
    ASSERT_NE(mmmError, nullptr);
    EXPECT_NE(std::string(mmmError->GetText()).find(c.named), std::string::npos) << mmmError->GetText();
    error->Flush();
  }
  EXPECT_EQ(KelBridgeM2Tuv::GetM2TuvImplement(), nullptr);
}

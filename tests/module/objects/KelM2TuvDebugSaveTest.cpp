#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvDebugSave.h"
#include "KelXlatorDebugDir.h"
#include "KelXlatorSaveTuvCollector.h"

TEST(KelM2TuvDebugSave, DebugModelWritesTheSharedCollectorAndStartsANewOne) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  EXPECT_EQ(GetModelSavedFlag(), 0);
  KelXlatorSaveTuvCollector* collector = GetSaveCollector();
  EXPECT_EQ(GetSaveCollector(), collector);
  collector->Append(factory->CreateLine({0, 0, 0}, {1, 0, 0}));
  SaveDebugModel(nullptr);
  EXPECT_EQ(GetModelSavedFlag(), 1);
  EXPECT_TRUE(std::ifstream(KelXlatorDebugDir::GetDirectory() + "/M2Tuv_DebugModel.brep").good());
  EXPECT_EQ(GetSaveCollector()->GetSize(), 0);

  // The collector an engine set-up drops goes with what it held: the line's reference is
  // given back, which the leak check of the test run verifies.
  GetSaveCollector()->Append(factory->CreateLine({0, 0, 0}, {0, 1, 0}));
  ResetSaveCollector();
  EXPECT_EQ(GetModelSavedFlag(), 0);
  EXPECT_EQ(GetSaveCollector()->GetSize(), 0);
  EXPECT_EQ(SaveText("CheckTopoError_", "text"), 1);
  factory->Release();
}

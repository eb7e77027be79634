#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelGeometry.h"
#include "KelTestTextFile.h"
#include "KelXlatorDebugDir.h"
#include "KelXlatorSaveTuvCollector.h"
#include "XlatorSaveTuvNGev.h"
#include "XlatorSaveTuvText.h"

namespace {

// A geometry whose end the test can see.
class Probe : public KelGeometry {
 public:
  explicit Probe(bool* dead) : _dead(dead) {}
  unsigned int GetTypeId() const override { return 1; }

 protected:
  ~Probe() override { *_dead = true; }

 private:
  bool* _dead;
};

}  // namespace

TEST(KelXlatorSaveTuvCollector, HoldsAReferenceOnEachGeometry) {
  bool dead = false;
  Probe* probe = new Probe(&dead);
  {
    KelXlatorSaveTuvCollector collector(20);
    EXPECT_EQ(collector.Append(probe), 1);
    EXPECT_EQ(collector.Append(nullptr, "note"), 2);
    EXPECT_EQ(collector.Append(nullptr), 0);
    EXPECT_EQ(collector.GetSize(), 2);
    probe->Release();
    EXPECT_FALSE(dead);
    EXPECT_EQ(collector.GetGeometry(1), probe);
    EXPECT_STREQ(collector.GetText(1), "");
    EXPECT_EQ(collector.GetGeometry(2), nullptr);
    EXPECT_STREQ(collector.GetText(2), "note");
    EXPECT_EQ(collector.GetGeometry(3), nullptr);
    EXPECT_EQ(collector.GetText(0), nullptr);
  }
  EXPECT_TRUE(dead);
}

TEST(XlatorSaveTuvText, WritesTheTextUnderTheDebugDirectory) {
  std::string dir = KelXlatorDebugDir::GetDirectory();
  EXPECT_EQ(XlatorSaveTuvText("CheckTopoError_", "M2Tuv", "first", nullptr), 1);
  EXPECT_EQ(XlatorSaveTuvText("CheckTopoError_", "M2Tuv", "first\nsecond\n", nullptr), 1);
  EXPECT_EQ(KelTestReadTextFile(dir + "/M2Tuv_CheckTopoError_.txt"), "first\nsecond\n");
  EXPECT_EQ(XlatorSaveTuvText("../x/MPC3", "M2Tuv", "t", "job7"), 1);
  EXPECT_EQ(KelTestReadTextFile(dir + "/job7_M2Tuv___x_MPC3.txt"), "t");
  EXPECT_EQ(XlatorSaveTuvText(nullptr, "M2Tuv", "t", nullptr), 0);
  EXPECT_EQ(XlatorSaveTuvText("", "M2Tuv", "t", nullptr), 0);
}

TEST(XlatorSaveTuvNGev, FailsLoudlyUntilTheModelExportIsBuilt) {
  KelXlatorSaveTuvCollector collector(20);
  KelError* error = GevTkCompatCtx([&] { XlatorSaveTuvNGev("DebugModel", "M2Tuv", &collector); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();
}

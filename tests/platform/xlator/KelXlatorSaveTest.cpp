/*
 * Checks the collector of geometries and notes, and the two savers that write a text or the
 * collected geometry to the debug directory. The collector owns a reference on each geometry it
 * holds. Both savers build the file name from a prefix and a cleaned name, and answer 1 when
 * written and 0 when an argument they need is missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelSurface.h"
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
  // Runs when the last reference goes, which is how the test sees the moment of release.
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
    // With neither geometry nor text there is nothing to keep: the answer is 0 and the size stays
    // 2.
    EXPECT_EQ(collector.Append(nullptr), 0);
    EXPECT_EQ(collector.GetSize(), 2);
    // Gives up the test's own reference, so only the collector's keeps the probe alive until the
    // block ends.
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
  // The second save replaces the file, so "first" appears once in it.
  EXPECT_EQ(XlatorSaveTuvText("CheckTopoError_", "M2Tuv", "first\nsecond\n", nullptr), 1);
  EXPECT_EQ(KelTestReadTextFile(dir + "/M2Tuv_CheckTopoError_.txt"), "first\nsecond\n");
  EXPECT_EQ(XlatorSaveTuvText("../x/MPC3", "M2Tuv", "t", "job7"), 1);
  // "../x/MPC3" is cleaned to "__x_MPC3" and follows "job7_M2Tuv_", hence three underscores in a
  // row.
  EXPECT_EQ(KelTestReadTextFile(dir + "/job7_M2Tuv___x_MPC3.txt"), "t");
  EXPECT_EQ(XlatorSaveTuvText(nullptr, "M2Tuv", "t", nullptr), 0);
  EXPECT_EQ(XlatorSaveTuvText("", "M2Tuv", "t", nullptr), 0);
}

TEST(XlatorSaveTuvNGev, WritesTheCollectorsGeometryAsABrepFile) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelXlatorSaveTuvCollector collector(20);
  collector.Append(factory->CreateLine({0, 0, 0}, {1, 0, 0}));
  collector.Append(factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  collector.Append(nullptr, "a note");
  const std::string dir = KelXlatorDebugDir::GetDirectory();
  EXPECT_EQ(XlatorSaveTuvNGev("../DebugModel", "M2Tuv", &collector), 1);
  const std::string brep = KelTestReadTextFile(dir + "/M2Tuv___DebugModel.brep");
  // The line is the one curve and the plane the one surface; the note adds to neither count.
  EXPECT_NE(brep.find("Curves 1"), std::string::npos);
  EXPECT_NE(brep.find("Surfaces 1"), std::string::npos);
  EXPECT_EQ(XlatorSaveTuvNGev(nullptr, "M2Tuv", &collector), 0);
  EXPECT_EQ(XlatorSaveTuvNGev("DebugModel", "M2Tuv", nullptr), 0);
  factory->Release();
}

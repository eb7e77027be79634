/*
 * Builds engines over small factories under different continuity switches and reads the factory's
 * C1 status from the error trace. In the table test a row fills a new factory, sets the three
 * switches, creates the engine and compares the trace line, the factory's C1 mark and its object
 * count with what the row expects. The switches and the trace capture outlive a row, so both are
 * set afresh before an engine is made. The second test covers an engine without factory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KelGeoFactory.h"
#include "KelGevC1Debug.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"

namespace {

// Geometry without any inner knot, so nothing in it can break C1.
void PlaneAndLine(KelGeoFactory* f) {
  f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  f->CreateLine({0, 0, 0}, {1, 0, 0});
}

// A cubic whose inner knot is triple: only C0 there.
void PlaneAndC0Cubic(KelGeoFactory* f) {
  f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  std::vector<KelMathPoint> poles;
  // Seven poles need 7+3+1 = 11 knots, given as 4+3+4. The y values alternate 0, 1, 0, so the
  // curve arrives at pole 3 along (1,1) and leaves it along (1,-1): a real corner, not just a high
  // multiplicity.
  for (int i = 0; i < 7; ++i) poles.push_back({static_cast<double>(i), i % 2 ? 1.0 : 0.0, 0});
  f->CreateNurbsCurve(3, poles, {}, {0, 1, 2}, {4, 3, 4});
}

// One engine creation: the switch values, the geometry put in the factory, and the text expected
// right after LineHead.
struct Row {
  const char* name;
  int importContinuity, c1Modeler, cnCutter;
  std::function<void(KelGeoFactory*)> fill;
  const char* ending;  // null: no line
};

const char* const LineHead = "KelM2TuvEngine : factory continuity : ";

}  // namespace

// One engine per row, error traces on. The switch table is read once per process, so the rows
// set the switch variables themselves after the first engine.
TEST(KelM2TuvEngineContinuity, TheFactorysC1StatusIsReportedAndChangesNothing) {
  const Row rows[] = {
      {"all off", 0, 0, 0, PlaneAndLine, nullptr},
      {"C1 modeler, plane and line", 0, 1, 0, PlaneAndLine, "C1 : OK\n"},
      {"C1 modeler, C0 cubic", 0, 1, 0, PlaneAndC0Cubic, "KO_C1 : error\n"},
      {"import continuity", 1, 0, 0, PlaneAndLine, "C1 : OK\n"},
      {"Cn cutter", 0, 0, 1, PlaneAndC0Cubic, "KO_C1 : error\n"},
  };
  KelM2TuvTraceCapture capture;
  for (const Row& row : rows) {
    KelGeoFactory* factory = new KelGeoFactory();
    row.fill(factory);
    // Counted before the engine exists, so that the comparison at the end of the row shows an
    // object added or removed by the check.
    const int objects = factory->GetObjectCount();
    auto* configuration = new KelSoftwareConfiguration();
    {
      KelTopData topData(configuration);
      // The three are written in each row, zeros included; otherwise a switch turned on by one row
      // would still be on in the next.
      KelM2TuvVars::KelImportContinuityMode = row.importContinuity;
      KelM2TuvVars::KelGevC1Modeler = row.c1Modeler;
      KelM2TuvVars::KelDXCnCutter = row.cnCutter;
      // Without this, the line of an earlier row would be found first and compared with this row's
      // ending.
      capture.Clear();
      std::unique_ptr<KelM2TuvEngine> engine(KelM2TuvCreateEngine(factory, 1e-3, 1e-2, nullptr, &topData));
      ASSERT_NE(engine, nullptr) << row.name;
      // The construction went on to its end.
      EXPECT_NE(engine->GetSurfUtility(), nullptr) << row.name;
      const size_t at = capture.err.find(LineHead);
      if (!row.ending) {
        EXPECT_EQ(at, std::string::npos) << row.name;
        EXPECT_FALSE(KelGevC1Debug::IsFactoryMarkedC1(factory)) << row.name;
      } else {
        ASSERT_NE(at, std::string::npos) << row.name;
        EXPECT_EQ(capture.err.substr(at + std::string(LineHead).size(), std::string(row.ending).size()), row.ending)
            << row.name;
        EXPECT_TRUE(KelGevC1Debug::IsFactoryMarkedC1(factory)) << row.name;
      }
      EXPECT_EQ(factory->GetObjectCount(), objects) << row.name;
    }
    // Engine and top data have gone with the block above, so the configuration and the factory are
    // released after their users.
    configuration->Release();
    factory->Release();
  }
  // Set up once for all the engines of the process.
  EXPECT_EQ(KelGevC1Debug::GetInitialisationCount(), 1);
}

TEST(KelM2TuvEngineContinuity, AFactorylessEngineReadsKO) {
  KelM2TuvTraceCapture capture;
  // One switch is enough to ask for the report; the missing factory then reads as KO_C1 rather
  // than stopping the creation.
  KelM2TuvVars::KelGevC1Modeler = 1;
  auto* configuration = new KelSoftwareConfiguration();
  {
    KelTopData topData(configuration);
    std::unique_ptr<KelM2TuvEngine> engine(KelM2TuvCreateEngine(nullptr, 1e-3, 1e-2, nullptr, &topData));
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(capture.err.find("KelM2TuvEngine : factory continuity : KO_C1 : error\n"), std::string::npos);
  }
  configuration->Release();
  EXPECT_EQ(KelGevC1Debug::GetFactoryC1Status(nullptr), KelGevC1Debug::KO_C1);
}

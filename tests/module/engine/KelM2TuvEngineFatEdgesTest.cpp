/*
 * Builds a cube per case, swaps the curve of its first edge for one that groups a chosen number of
 * leaf curves, and checks what the engine's fat-edge detection returns and traces. An edge is fat
 * when it has more leaf curves than faces. Each cube edge borders two faces, so two leaves still
 * pass and three do not.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelBasicCurve.h"
#include "KelEdge.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelMergedCurve.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"

namespace {

TEST(KelM2TuvEngineFatEdges, AnEdgeIsFatWithMoreLeafCurvesThanFaces) {
  struct Case {
    const char* name;
    int leaves;  // curves gathered by edge 0's edge curve; 1 as the cube makes it
    int fat;
    const char* verdict;
  };
  const Case cases[] = {{"AsBuilt", 1, 0, "__FATEDGE__NON__0 : NEDGE 12 ]"},
                        {"TwoCurvesForTwoFaces", 2, 0, "__FATEDGE__NON__0 : NEDGE 12 ]"},
                        {"ThreeCurvesForTwoFaces", 3, 1, "__FATEDGE__OUI__1 : NEDGE 12 ]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvCubeBench bench;
    KelM2TuvTestMigrObject object(bench.engine.get(), nullptr, 1, 0);
    KelGeoFactory* factory = bench.cube.factory;
    EXPECT_EQ(bench.engine->DetectBodyFatGevCells(&object, bench.cube.body), 0) << "nothing without traces";
    KelM2TuvTraceCapture capture;
    if (c.leaves > 1) {
      auto line = [&]() -> KelCurve* { return factory->CreateLine({0, 0, 0}, {1, 0, 0}); };
      // Three leaves: one line beside an edge curve that groups two more.
      KelCurve* second = line();
      // Nesting makes the leaf count matter: the outer curve groups only two curves directly, and
      // 3 is reached by descending into the inner one.
      if (c.leaves == 3) second = factory->GetProtectedInterface()->CreateMergedCurve(second, line());
      bench.cube.edges[0]->SetCurve(factory->GetProtectedInterface()->CreateMergedCurve(line(), second), 1);
    }
    EXPECT_EQ(bench.engine->DetectBodyFatGevCells(&object, bench.cube.body), c.fat);
    EXPECT_NE(capture.out.find(c.verdict), std::string::npos) << capture.out;
    // Comparing two booleans checks both ways: the detail must appear with three leaves and be
    // absent with one or two.
    EXPECT_EQ(capture.out.find("NBRCEC_2 : NBRPCV_3 : NBRFAC_2") != std::string::npos, c.leaves == 3);
  }
}

}  // namespace

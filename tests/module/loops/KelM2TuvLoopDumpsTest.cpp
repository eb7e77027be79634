#include <gtest/gtest.h>

#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"

namespace {

// Two M edges of two v-edges each, the second run backwards, closing a path of the plane
// (0, 0)-(2, 0) then back from (2, 1) to (0, 1): the gaps between consecutive ends are 1, 0
// and 1, and an edge without v-edges is named as such.
TEST(KelM2TuvLoopDumps, EdgesVEdgesAndTheGapsBetweenThem) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  loop->AddEdge(b.Edge({{0, 0}, {1, 0}, {2, 0}}), 1);
  loop->AddEdge(b.Edge({{0, 1}, {1, 1}, {2, 1}}), -1);
  capture.Clear();
  loop->LOOdump_MED_VED_EC_PC("T");
  const std::string& out = capture.out;
  EXPECT_TRUE(Has(out, "T : LOOdump_MED_VED_EC_PC\nT : nMED 2\n 1/2 sideMEDinloop +1 MED")) << out;
  EXPECT_TRUE(Has(out, " 2/2 sideMEDinloop -1 MED")) << out;
  EXPECT_TRUE(Has(out, " 1/2 cec ")) << out;
  EXPECT_TRUE(Has(out, " 2/2 cec ")) << out;
  EXPECT_TRUE(Has(out, " pc ")) << out;

  capture.Clear();
  loop->LOOdump_VED_EXT("T");
  EXPECT_TRUE(Has(capture.out, "T : LOOdump_VED_EXT\nT : n_VED 4\n vedges_sides( +1 +1 -1 -1 )\n")) << capture.out;
  EXPECT_TRUE(Has(capture.out, " distance_AVEC_pec_sides( 1-2 = 0.000000 2-3 = 1.000000 3-4 = 0.000000 4-1 = 1.000000 )"))
      << capture.out;

  KelM2TuvLoop* other = b.Loop(face);
  other->AddEdge(b.edges.emplace_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0)).get(), 1);
  capture.Clear();
  other->LOOdump_MED_VED_EC_PC("U");
  EXPECT_TRUE(Has(capture.out, " : no_VED\n")) << capture.out;
}

}  // namespace

/*
 * Checks which host cells a vertex reports as its result: none while no host vertex is attached,
 * and otherwise exactly the attached one, whether or not its body was healed in between.
 */
#include <gtest/gtest.h>

#include "KelBody.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelVertex.h"

namespace {

TEST(KelM2TuvVertexResult, NoHostVertexBeforeTheTransferMakesTheWorkingBody) {
  KelM2TuvCubeBench bench;
  KelM2TuvVertex vertex(bench.engine.get(), nullptr, 0);
  vertex.SetPoint({1, 0, 0});
  EXPECT_EQ(vertex.GetVertex(), nullptr);
  KelListPtrKelCell cells;
  vertex.GetResultingCells(cells);
  EXPECT_EQ(cells.Size(), 0);
}

// Without healing the host vertex is the result; after a healing that changed nothing, its
// last image is itself.
TEST(KelM2TuvVertexResult, TheResultIsTheHostVertexOrItsLastImage) {
  for (bool healed : {false, true}) {
    SCOPED_TRACE(healed);
    KelM2TuvCubeBench bench;
    KelM2TuvVertex vertex(bench.engine.get(), nullptr, 0);
    vertex.CheckVertex(bench.cube.vertices[1]);
    if (healed) {
      KelM2TuvVars::KelM2TuvHeal = 1;
      KelBody* body = bench.cube.body;
      bench.engine->HealBody(body);
      // The report shows that a healing really took place; without this check the second pass
      // could succeed by merely repeating the first one.
      ASSERT_NE(bench.engine->GetHealingReport(), nullptr);
    }
    KelListPtrKelCell cells;
    vertex.GetResultingCells(cells);
    ASSERT_EQ(cells.Size(), 1);
    EXPECT_EQ(cells[1], bench.cube.vertices[1]);
  }
}

}  // namespace

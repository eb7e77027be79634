/*
 * Checks when a vertex can be marked as a hidden seam cell for a pair of edges, using corners of
 * the cube fixture.
 */
#include <gtest/gtest.h>

#include "KelEdge.h"
#include "KelFace.h"
#include "KelTopCubeFixture.h"
#include "KelTopHiddenSeamCellDecorator.h"
#include "KelVertex.h"

namespace {

TEST(KelTopHiddenSeamCellDecorator, AVertexIsMarkedOnlyWhereItEndsBothEdges) {
  KelTopCube cube;
  KelVertex* v0 = cube.vertices[0];
  // Vertex 0 ends edge 0-1 but not edge 2-3, so the pair is refused.
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(v0, cube.EdgeBetween(0, 1), cube.EdgeBetween(2, 3),
                                                                 nullptr));
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(v0, cube.EdgeBetween(0, 1), nullptr, nullptr));
  // Asked before the accepted call below, so it shows that the refusals left no mark.
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(v0));
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::SetHiddenSeamCell(v0, cube.EdgeBetween(0, 1), cube.EdgeBetween(0, 2),
                                                                nullptr));
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(v0));
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(cube.vertices[1]));
  EXPECT_FALSE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(cube.faces[0]));
}

}  // namespace

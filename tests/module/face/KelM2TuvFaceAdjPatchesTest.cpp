/*
 * Checks which patches GetAdjPatches gives across the four sides of a patch, on an open plane and
 * on surfaces closed along U or along V. Each table row goes to ExpectAcross, which compares row
 * and column side by side; a last test covers a null patch.
 */
#include <gtest/gtest.h>

#include "KelM2TuvCylinderBandBench.h"
#include "KelM2TuvGridFaceBench.h"

namespace {

// The patch across each side, as (row, column), or (-1, -1) for none.
struct Across {
  int i, j;
};

void ExpectAcross(KelM2TuvFace* face, KelM2TuvPatch* patch, const Across (&expected)[4], const char* name) {
  // Filled with the patch itself, so a slot that GetAdjPatches leaves unwritten fails where null
  // is expected.
  KelM2TuvPatch* adjacent[4] = {patch, patch, patch, patch};
  face->GetAdjPatches(patch, adjacent);
  for (int side = 0; side < 4; ++side) {
    if (expected[side].i < 0) {
      EXPECT_EQ(adjacent[side], nullptr) << name << " side " << side;
      continue;
    }
    // A fatal failure leaves only this function, so the remaining table rows are still compared.
    ASSERT_NE(adjacent[side], nullptr) << name << " side " << side;
    EXPECT_EQ(adjacent[side]->GetRow(), expected[side].i) << name << " side " << side;
    EXPECT_EQ(adjacent[side]->GetColumn(), expected[side].j) << name << " side " << side;
  }
}

}  // namespace

// Sides 0 to 3 look towards column j - 1, row i + 1, column j + 1 and row i - 1; only a surface
// that closes across its grid wraps.
TEST(KelM2TuvFaceAdjPatches, TheNeighboursAcrossTheSidesOfAPatch) {
  KelM2TuvGridFaceBench plane(3, 3);
  KelM2TuvCylinderBandBench band;  // 2 x 1 patches closed along U
  KelM2TuvGridFaceBench prism(1, 3, KelM2TuvGridFaceBench::Prism);  // 1 x 3 closed along V
  const Across none{-1, -1};
  // In the two-row band, row 1 + 1 wraps to 0 and row 0 - 1 wraps to 1, so sides 1 and 3 of a
  // piece both give the other one. In the prism, column 0 - 1 wraps to 2.
  struct Case {
    const char* name;
    KelM2TuvFace* face;
    KelM2TuvPatch* patch;
    Across expected[4];
  } cases[] = {
      {"middle of a 3 x 3 plane", plane.face.get(), plane.Patch(1, 1), {{1, 0}, {2, 1}, {1, 2}, {0, 1}}},
      {"corner of a 3 x 3 plane", plane.face.get(), plane.Patch(0, 0), {none, {1, 0}, {0, 1}, none}},
      {"far corner of a 3 x 3 plane", plane.face.get(), plane.Patch(2, 2), {{2, 1}, none, none, {1, 2}}},
      {"first piece of a cylinder", band.face, band.Patch(0), {none, {1, 0}, none, {1, 0}}},
      {"second piece of a cylinder", band.face, band.Patch(1), {none, {0, 0}, none, {0, 0}}},
      {"first piece of a prism", prism.face.get(), prism.Patch(0, 0), {{0, 2}, none, {0, 1}, none}},
      {"last piece of a prism", prism.face.get(), prism.Patch(0, 2), {{0, 1}, none, {0, 0}, none}},
  };
  for (const Case& c : cases) ExpectAcross(c.face, c.patch, c.expected, c.name);
}

TEST(KelM2TuvFaceAdjPatches, NoPatchHasNoNeighbour) {
  KelM2TuvGridFaceBench plane(2, 2);
  KelM2TuvPatch* adjacent[4] = {plane.Patch(0, 0), plane.Patch(0, 0), plane.Patch(0, 0), plane.Patch(0, 0)};
  plane.face->GetAdjPatches(nullptr, adjacent);
  for (KelM2TuvPatch* p : adjacent) EXPECT_EQ(p, nullptr);
}

#include <gtest/gtest.h>

#include "CROGEOTOO.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvVars.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

namespace {

// A surface closed in U cut into two patches, [0, 0.5] and [0.5, 1] along U; the first
// patch may be a cone piece whose side 0 (v = 0) is its apex, a degenerated side.
struct TwoPatches {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const KelSurLimits firstLimits{0, 0.5, 0, 1}, secondLimits{0.5, 1, 0, 1};
  KelM2TuvPatch first, second;
  explicit TwoPatches(bool apex = false)
      : first(nullptr,
              apex ? factory->CreateCone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 0.5, &firstLimits)
                   : factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &firstLimits),
              0, 0, nullptr),
        second(nullptr, factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &secondLimits), 1, 0, nullptr) {}
  KelM2TuvPatchParam A(double u, double v) { return KelM2TuvPatchParam(&first, {u, v}); }
  KelM2TuvPatchParam B(double u, double v) { return KelM2TuvPatchParam(&second, {u, v}); }
};

bool Across(const KelM2TuvPatchParam& a, const KelM2TuvPatchParam& b, double& gap, bool& onDeg, bool forceU = false) {
  const int iso = 1;
  gap = -1;
  onDeg = true;
  return CROGEOTOO::AreAcrossSeamDegen(nullptr, true, false, a, b, nullptr, &iso, &gap, &onDeg, forceU, false);
}

TEST(CROGEOTOO, ParametersFarApartAlongAClosedDirectionAreAcrossTheSeam) {
  TwoPatches p;
  double gap = 0;
  bool onDeg = false;
  EXPECT_TRUE(Across(p.A(0.02, 0.5), p.B(0.98, 0.5), gap, onDeg));
  EXPECT_DOUBLE_EQ(gap, 1);
  EXPECT_FALSE(onDeg);
  EXPECT_FALSE(Across(p.A(0.3, 0.5), p.B(0.7, 0.5), gap, onDeg));
  EXPECT_EQ(gap, 0);
  // Only the closed directions count, and forcing makes the test hold.
  EXPECT_FALSE(CROGEOTOO::AreAcrossSeamDegen(nullptr, false, true, p.A(0.02, 0.5), p.B(0.98, 0.5), nullptr, nullptr,
                                             nullptr, nullptr));
  EXPECT_FALSE(CROGEOTOO::AreAcrossSeamDegen(nullptr, false, false, p.A(0.02, 0.5), p.B(0.98, 0.5), nullptr, nullptr,
                                             nullptr, nullptr, true, true));
  EXPECT_TRUE(Across(p.A(0.3, 0.5), p.B(0.7, 0.5), gap, onDeg, true));
  EXPECT_DOUBLE_EQ(gap, 1);
}

TEST(CROGEOTOO, APointOnADegeneratedSideIsAcrossNothing) {
  TwoPatches p(true);
  ASSERT_TRUE(p.first.IsSideDegenerated(0));
  double gap = 0;
  bool onDeg = false;
  EXPECT_FALSE(Across(p.A(0.02, 0), p.B(0.98, 0.5), gap, onDeg));
  EXPECT_TRUE(onDeg);
  EXPECT_EQ(gap, 0);
  // Forcing yields to it too.
  EXPECT_FALSE(Across(p.A(0.3, 0), p.B(0.7, 0.5), gap, onDeg, true));
  EXPECT_TRUE(onDeg);
  // Off the apex the cone piece is an ordinary patch.
  EXPECT_TRUE(Across(p.A(0.02, 0.5), p.B(0.98, 0.5), gap, onDeg));
  EXPECT_FALSE(onDeg);
}

TEST(CROGEOTOO, WithTheSwitchPositionsDecide) {
  KelM2TuvVars::KelM2TuvAreCrossingSeamPP = 1;
  TwoPatches p;
  p.first.SetSideOnSeam(3, true);
  p.second.SetSideOnSeam(1, true);
  double gap = 0;
  bool onDeg = false;
  // On the seam sides 3 and 1: across, wherever they are along them.
  EXPECT_TRUE(Across(p.A(0, 0.2), p.B(1, 0.9), gap, onDeg));
  EXPECT_DOUBLE_EQ(gap, 1);
  // Far apart but inside: the parameters no longer decide.
  EXPECT_FALSE(Across(p.A(0.02, 0.5), p.B(0.98, 0.5), gap, onDeg));
  EXPECT_TRUE(CROGEOTOO::AreAcrossSeamByPositions(true, false, p.A(0, 0.2), p.B(1, 0.9)));
  EXPECT_FALSE(CROGEOTOO::AreAcrossSeamByPositions(false, true, p.A(0, 0.2), p.B(1, 0.9)));
  // One of them on the seam: across when the other's patch has the opposite side on the seam.
  EXPECT_TRUE(CROGEOTOO::AreAcrossSeamByPositions(true, false, p.A(0, 0.2), p.B(0.7, 0.5)));
  p.second.SetSideOnSeam(1, false);
  EXPECT_FALSE(CROGEOTOO::AreAcrossSeamByPositions(true, false, p.A(0, 0.2), p.B(0.7, 0.5)));
}

TEST(CROGEOTOO, TheFarEndOfTheNextSide) {
  TwoPatches p;
  // Side 1 follows side 0, from (0.5, 0) up to (0.5, 1): measured from its top.
  EXPECT_TRUE(CROGEOTOO::IsNearFarEndOfSide(p.A(0.5, 0.05), 0));
  EXPECT_FALSE(CROGEOTOO::IsNearFarEndOfSide(p.A(0.5, 0.5), 0));
  // Side 0 follows side 3, from (0, 0) to (0.5, 0): measured from its right end.
  EXPECT_TRUE(CROGEOTOO::IsNearFarEndOfSide(p.A(0.02, 0), 3));
  EXPECT_FALSE(CROGEOTOO::IsNearFarEndOfSide(p.A(0.48, 0), 3));
  EXPECT_FALSE(CROGEOTOO::IsNearFarEndOfSide(p.A(0.5, 0.05), 4));
}

}  // namespace

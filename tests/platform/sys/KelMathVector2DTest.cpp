#include <gtest/gtest.h>

#include <cmath>

#include "KelMathVector2D.h"

namespace {

// The signed angle from one vector to another, counter-clockwise positive, of any length;
// a zero vector on either side gives 0.
TEST(KelMathVector2D, GetAngleToIsTheSignedAngleBetweenTheVectors) {
  const double pi = 3.14159265358979323846;
  struct Case {
    KelMathVector2D from, to;
    double angle;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, pi / 2},   {{1, 0}, {0, -3}, -pi / 2}, {{2, 0}, {1, 1}, pi / 4},
      {{1, 0}, {-1, 0}, pi},      {{1, 1}, {1, 1}, 0},        {{0, 0}, {1, 0}, 0},
      {{1, 0}, {0, 0}, 0},        {{0, 1}, {-1, -1}, 3 * pi / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.from.GetAngleTo(c.to), c.angle, 1e-15) << c.to.x << " " << c.to.y;
}

}  // namespace

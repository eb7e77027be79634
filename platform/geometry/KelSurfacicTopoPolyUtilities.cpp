/*
 * Finds the turning sense of a closed polygon from the sign of its shoelace sum.
 */
#include "KelSurfacicTopoPolyUtilities.h"

#include <algorithm>
#include <cmath>

#include "KelMathPoint2D.h"
#include "KelNullTrap.h"

int KelSurfacicTopoPolyUtilities::ArePointsTurningCCW(int count, const KelMathPoint2D* points) {
  if (count < 3) return 0;
  KEL_NULLTRAP(points);
  double twice = 0, lowX = points[0].x, highX = lowX, lowY = points[0].y, highY = lowY;
  for (int i = 0; i < count; ++i) {
    const KelMathPoint2D& a = points[i];
    const KelMathPoint2D& b = points[(i + 1) % count];
    // The unit square taken counterclockwise from the origin adds 0, 1, 1 and 0: twice is 2, the
    // area 1.
    twice += a.x * b.y - b.x * a.y;
    lowX = std::min(lowX, a.x);
    highX = std::max(highX, a.x);
    lowY = std::min(lowY, a.y);
    highY = std::max(highY, a.y);
  }
  const double squareSize = (highX - lowX) * (highX - lowX) + (highY - lowY) * (highY - lowY);
  // Relative to the squared box diagonal, so scale does not matter; coincident points give 0 <= 0.
  if (std::fabs(0.5 * twice) <= 1.0e-10 * squareSize) return 0;
  return twice > 0 ? 1 : -1;
}

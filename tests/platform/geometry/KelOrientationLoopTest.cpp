/*
 * Builds closed loops of p-lines on a plane or a cylinder and checks the signed area and turning
 * sense the operator answers for them, then checks the turning sense of bare polygons. The loop
 * tests make a factory, a surface and a loop, run the operator before reading its answers, then
 * remove the operator and release the factory last. The polygon test needs neither factory nor
 * operator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KelLoopTestSupport.h"
#include "KelMathConstants.h"
#include "KelOrientationLoop.h"
#include "KelSurface.h"
#include "KelSurfacicTopoPolyUtilities.h"

namespace {

struct OrientationCase {
  const char* name;
  bool onCylinder;
  std::vector<KelSurParam> corners;
  // Expected results are the same with and without this flag, so the sense must follow the order
  // of the loop and not the p-lines' own direction.
  bool reversedPLines;
  int orientation;
  // Measured in (u, v) units with no factor for the cylinder's radius: (0, 0), (1, 3), (2, 0)
  // gives (0 - 6 + 0) / 2 = -3 on a cylinder of radius 2.
  double area;
};

TEST(KelOrientationLoop, AnswersTheSenseFromTheSignedArea) {
  const std::vector<KelSurParam> ccw = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<KelSurParam> cw = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  const OrientationCase cases[] = {
      {"counterclockwise square", false, ccw, false, 1, 4},
      {"clockwise square", false, cw, false, -1, -4},
      {"counterclockwise square of reversed p-lines", false, ccw, true, 1, 4},
      {"clockwise triangle on a cylinder", true, {{0, 0}, {1, 3}, {2, 0}}, false, -1, -3},
      {"out and back", false, {{0, 0}, {2, 1}}, false, 0, 0},
  };
  for (const OrientationCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurface* surface = c.onCylinder ? factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2)
                                       : factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    PLineLoop loop = MakePLineLoop(factory, surface, c.corners, c.reversedPLines);
    KelOrientationLoop* op = KelCreateOrientationLoop(factory, nullptr, loop.Count(), loop.pcurves.data(),
                                                      loop.starts.data(), loop.ends.data());
    EXPECT_EQ(op->Run(), 0);
    EXPECT_EQ(op->GetOrientation(), c.orientation) << c.name;
    EXPECT_NEAR(op->GetSignedArea(), c.area, 1e-9) << c.name;
    op->Remove();
    factory->Release();
  }
}

// A gap between two pieces is closed straight across: three sides of a square bound it.
TEST(KelOrientationLoop, ClosesGapsStraightAcross) {
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  PLineLoop loop = MakePLineLoop(factory, plane, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  // The count is 3 although the loop has four sides; closing the gap from (0, 2) back to (0, 0)
  // restores the full area 2 x 2 = 4.
  KelOrientationLoop* op = KelCreateOrientationLoop(factory, nullptr, 3, loop.pcurves.data(), loop.starts.data(),
                                                    loop.ends.data());
  op->Run();
  EXPECT_NEAR(op->GetSignedArea(), 4, 1e-9);
  op->Remove();
  factory->Release();
}

struct PolygonCase {
  const char* name;
  std::vector<KelMathPoint2D> points;
  // 1 for counterclockwise, -1 for clockwise, 0 when the points enclose no area, as for two points
  // or points on a line.
  int sense;
};

TEST(KelSurfacicTopoPolyUtilities, TellsTheTurningSenseOfAPolygon) {
  const PolygonCase cases[] = {
      {"counterclockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1},
      {"points on a line", {{0, 0}, {1, 1}, {3, 3}}, 0},
      {"two points", {{0, 0}, {1, 0}}, 0},
  };
  for (const PolygonCase& c : cases)
    EXPECT_EQ(KelSurfacicTopoPolyUtilities::ArePointsTurningCCW(static_cast<int>(c.points.size()), c.points.data()),
              c.sense)
        << c.name;
}

}  // namespace

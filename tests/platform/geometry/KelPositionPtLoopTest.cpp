#include <gtest/gtest.h>

#include <vector>

#include "KelLoopTestSupport.h"
#include "KelMathConstants.h"
#include "KelPositionPtLoop.h"
#include "KelSurface.h"

namespace {

struct PositionCase {
  const char* name;
  KelSurParam point;
  bool clockwise;
  int position;
};

// A square of side 2 on a plane, and the same square of the parameter plane of a cylinder of
// radius 2 (V the length along the axis, U the angle: a step in U is twice as long), under
// the tolerance 1e-3.
TEST(KelPositionPtLoop, TellsInsideOutsideAndOnTheLoop) {
  const PositionCase cases[] = {
      {"centre", {1, 1}, false, 1},
      {"centre of the clockwise square", {1, 1}, true, 1},
      {"outside", {3, 1}, false, -1},
      {"outside, in line with a side", {3, 0}, false, -1},
      {"on a side within the tolerance", {1, 0.0009}, false, 0},
      {"just inside beyond the tolerance", {1, 0.0011}, false, 1},
      {"just outside beyond the tolerance", {2.0011, 1}, false, -1},
      {"at a corner", {2, 2}, true, 0},
  };
  for (bool onCylinder : {false, true})
    for (const PositionCase& c : cases) {
      KelGeoFactory* factory = new KelGeoFactory();
      KelSurface* surface = onCylinder ? factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2)
                                       : factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
      std::vector<KelSurParam> corners = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
      if (c.clockwise) corners = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
      PLineLoop loop = MakePLineLoop(factory, surface, corners);
      KelPositionPtLoop* op = KelPGMCreatePositionPtLoop(factory, nullptr, c.point, loop.Count(), loop.pcurves.data(),
                                                         loop.starts.data(), loop.ends.data(), 1e-3, 1);
      EXPECT_EQ(op->Run(), 0);
      EXPECT_EQ(op->GetPosition(), c.position) << c.name << (onCylinder ? " on a cylinder" : " on a plane");
      op->Remove();
      factory->Release();
    }
}

}  // namespace

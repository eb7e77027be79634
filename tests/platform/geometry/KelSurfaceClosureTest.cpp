/*
 * Asks of several surfaces whether their opposite sides meet in position, first for iso type 1 and
 * then for iso type 2. One operator serves both questions: the type is set, the operator is run
 * again, and then the answer is read, since the answer belongs to the last run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "KelGeoFactory.h"
#include "KelMathConstants.h"
#include "KelSurfaceClosure.h"
#include "KelSurface.h"

namespace {

struct ClosureCase {
  const char* name;
  std::function<KelSurface*(KelGeoFactory*)> surface;
  // Iso 1 tells whether the two U sides meet, iso 2 whether the two V sides do: a full cylinder
  // closes around its turn but not along its axis.
  bool closedIso1, closedIso2;
};

TEST(KelSurfaceClosure, TellsTheG0ClosureAlongEachIso) {
  auto limited = [](KelSurLimits l) { return l; };
  const ClosureCase cases[] = {
      {"plane", [](KelGeoFactory* f) { return f->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }, false, false},
      {"full cylinder",
       [&](KelGeoFactory* f) {
         KelSurLimits l = limited({0, 2 * KelPI, 0, 3});
         return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, &l);
       },
       true, false},
      {"half cylinder",
       [&](KelGeoFactory* f) {
         // The surface's current limits decide, not its periodicity: at u = 0 and u = pi the sides
         // of this cylinder stand 4 apart.
         KelSurLimits l = limited({0, KelPI, 0, 3});
         return f->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, &l);
       },
       false, false},
      // Both V sides of a full sphere are poles, but not the same pole.
      {"sphere", [](KelGeoFactory* f) { return f->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3); }, true, false},
      {"torus", [](KelGeoFactory* f) { return f->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 5, 1); }, true, true},
  };
  for (const ClosureCase& c : cases) {
    KelGeoFactory* factory = new KelGeoFactory();
    KelSurfaceClosure op(factory, c.surface(factory));
    op.SetIsoType(1);
    EXPECT_EQ(op.Run(), 0);
    EXPECT_EQ(op.IsClosedG0(), c.closedIso1) << c.name << " iso 1";
    op.SetIsoType(2);
    EXPECT_EQ(op.Run(), 0);
    EXPECT_EQ(op.IsClosedG0(), c.closedIso2) << c.name << " iso 2";
    factory->Release();
  }
}

}  // namespace

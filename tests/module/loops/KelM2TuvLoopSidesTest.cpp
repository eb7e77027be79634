#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelM2TuvLoopBench.h"
#include "KelM2TuvVars.h"

namespace {

using Bench = KelM2TuvLoopBench;
using Line = KelM2TuvLoopBench::Line;

std::string Thrown(const std::function<void()>& work) {
  KelError* error = GevTkCompatCtx(work);
  if (!error) return "";
  std::string id = error->GetMsgId() ? error->GetMsgId() : "?";
  error->Flush();
  return id;
}

// The sides of edges 1 to 4 of the unit square: (0,0)-(1,0), (1,1)-(1,0), (1,1)-(0,1),
// (0,0)-(0,1), the second and fourth given against the square's counter-clockwise run.
struct Square {
  Bench b{Bench::Plane, 1, 1};
  KelM2TuvLoop* loop = b.Loop();
  KelM2TuvEdge* e[4] = {b.Polyline({{0, 0, {0, 0}, {1, 0}}}), b.Polyline({{0, 0, {1, 1}, {1, 0}}}),
                        b.Polyline({{0, 0, {1, 1}, {0, 1}}}), b.Polyline({{0, 0, {0, 0}, {0, 1}}})};
  // order: the edges in loop order (0-based).
  explicit Square(const std::vector<int>& order) {
    for (int k : order) b.Add(loop, e[k], 2);
  }
};

}  // namespace

// The walk from its origin: each edge continues the one before it, whatever the order of the
// loop and the directions the edges were given in.
TEST(KelM2TuvLoopSides, TheWalkChainsTheSquareEitherWay) {
  struct Case {
    std::vector<int> order;
    int origin;
    std::vector<int> sides;
  } cases[] = {
      // No side is longer than 1: the origin is the last edge off the seam.
      {{0, 1, 2, 3}, 4, {1, -1, 1, -1}},
      {{3, 2, 1, 0}, 4, {1, -1, 1, -1}},
  };
  for (const Case& c : cases) {
    Square s(c.order);
    int origin = 1;
    const bool toward = s.loop->EdgeIsOrientedTowardNext(origin);
    EXPECT_EQ(origin, c.origin);
    s.loop->SetEdgeSide(origin, toward ? 1 : -1);
    s.loop->OrientRemainingEdges(origin);
    EXPECT_EQ(Bench::Sides(s.loop), c.sides);
  }
}

namespace {

// One loop on a surface of two patches cut at U = pi (a sphere or the band), made of v-edges
// that each lie on two patches: along U = 0 (side 3 of patch 0, side 1 of patch 1) up, then
// either along U = pi (side 1 of patch 0, side 3 of patch 1) down, or back along U = 0.
struct SeamLoop {
  Bench b;
  KelM2TuvLoop* loop = b.Loop();
  SeamLoop(Bench::Pieces pieces, double v0, double v1, bool backAlongTheSeam) : b(pieces, 2, 1) {
    const double u = backAlongTheSeam ? 0 : KelPI;
    const double uOn1 = backAlongTheSeam ? 2 * KelPI : KelPI;
    KelM2TuvEdge* up = b.Edge({{{0, 0, {0, v0}, {0, v1}}, {1, 0, {2 * KelPI, v0}, {2 * KelPI, v1}}}});
    KelM2TuvEdge* down = b.Edge({{{0, 0, {u, v1}, {u, v0}}, {1, 0, {uOn1, v1}, {uOn1, v0}}}});
    b.Add(loop, up, 1);
    b.Add(loop, down, 1);
  }
};

}  // namespace

// The sphere's poles lie on sides 0 and 2, off its seam (sides 3 and 1): a loop wholly on the
// seam there is inverted only when some patch sees all its v-edges on one side.
TEST(KelM2TuvLoopSides, TheSingularSeamLoopOfAPinchedSurface) {
  const double pole = KelPI / 2;
  struct Case {
    const char* name;
    Bench::Pieces pieces;
    double v0, v1;
    bool backAlongTheSeam;
    bool applied;
  } cases[] = {
      {"meridian of the sphere", Bench::Sphere, -pole, pole, false, false},
      {"there and back on the sphere's seam", Bench::Sphere, -pole, pole, true, true},
      {"meridian of the band", Bench::Band, 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeamLoop s(c.pieces, c.v0, c.v1, c.backAlongTheSeam);
    ASSERT_TRUE(s.b.face.IsSurfaceClosedOn(KelIsoParamV));
    ASSERT_FALSE(s.b.face.IsSurfaceClosedOn(KelIsoParamU));
    EXPECT_EQ(s.loop->CheckLoopInversionForSingularCase(), c.applied);
  }
}

TEST(KelM2TuvLoopSides, TheSingularCaseCanBeSwitchedOff) {
  SeamLoop s(Bench::Sphere, -KelPI / 2, KelPI / 2, false);
  KelM2TuvVars::KelM2TuvCheckLoopInversion = 0;
  EXPECT_TRUE(s.loop->CheckLoopInversionForSingularCase());
}

// After the origin (1, forward, ending at (0.5, 0)), the second edge's side from the 3D
// distances of its ends to that end: equal distances above the tolerance are backward.
TEST(KelM2TuvLoopSides, TheNearerEndContinuesTheLoopAndATieIsBackward) {
  struct Case {
    KelSurParam a, b;
    int side;
  } cases[] = {
      {{0.5, 0.5}, {1, 1}, 1},
      {{1, 1}, {0.5, 0.5}, -1},
      {{0, 0.5}, {1, 0.5}, -1},
      {{1, 0.5}, {0, 0.5}, -1},
  };
  for (const Case& c : cases) {
    Bench b(Bench::Plane, 1, 1);
    KelM2TuvLoop* loop = b.Loop();
    b.Add(loop, b.Polyline({{0, 0, {0, 0}, {0.5, 0}}}), 1);
    b.Add(loop, b.Polyline({{0, 0, c.a, c.b}}), 2);
    loop->OrientRemainingEdges(1);
    EXPECT_EQ(loop->GetMEDside_ind(2), c.side);
  }
}

// Two edges: the origin is taken forward without looking at its neighbour.
TEST(KelM2TuvLoopSides, ALoopOfTwoEdgesTakesItsOriginForward) {
  Bench b(Bench::Plane, 1, 1);
  KelM2TuvLoop* loop = b.Loop();
  b.Add(loop, b.Polyline({{0, 0, {0.2, 0.5}, {0.8, 0.5}}}), 2);
  b.Add(loop, b.Polyline({{0, 0, {0.2, 0.5}, {0.5, 0.8}}, {0, 0, {0.5, 0.8}, {0.8, 0.5}}}), 2);
  int origin = 1;
  EXPECT_TRUE(loop->EdgeIsOrientedTowardNext(origin));
  EXPECT_EQ(origin, 2);
  loop->SetEdgeSide(origin, 1);
  loop->OrientRemainingEdges(origin);
  EXPECT_EQ(Bench::Sides(loop), (std::vector<int>{-1, 1}));
}

// An edge without v-edge met by the walk fails the face: the walk does not go on, leaving the
// later edges with sides it did not compute.
TEST(KelM2TuvLoopSides, AnEdgeWithoutVEdgeStopsTheWalkWithAnError) {
  Bench b(Bench::Plane, 1, 1);
  KelM2TuvLoop* loop = b.Loop();
  b.Add(loop, b.Polyline({{0, 0, {0, 0}, {1, 0}}}), 1);
  b.Add(loop, b.Edge({}), 2);
  b.Add(loop, b.Polyline({{0, 0, {1, 0}, {0, 0}}}), 2);
  EXPECT_EQ(Thrown([&] { loop->OrientRemainingEdges(1); }), "KelSysFatalError");
  EXPECT_NE(Thrown([&] {
              int origin = 1;
              loop->EdgeIsOrientedTowardNext(origin);
            }),
            "");
}

// Whether each MED of the loop, read with its side, starts where the one before it ends.
bool Chained(KelM2TuvLoop* loop) {
  const int n = loop->GetNbEdges();
  for (int i = 1; i <= n; ++i) {
    KelM2TuvVEdge *f1, *l1, *f2, *l2;
    KelMathPoint s1, e1, s2, e2;
    loop->GetMED_ind(i)->GetOrientedEndsMPT(loop, f1, s1, l1, e1);
    loop->GetMED_ind(i % n + 1)->GetOrientedEndsMPT(loop, f2, s2, l2, e2);
    if (e1.SquareDistanceTo(s2) > 1e-12) return false;
  }
  return true;
}

// The sides from the geometry, then the sense: the square given either way, with all its
// sides unknown, comes out as a counter-clockwise outer loop, every side consistent with its
// neighbours; a square hole [0.4, 0.6]^2 given either way comes out clockwise.
TEST(KelM2TuvLoopSides, TheSquareComesOutCounterClockwiseAndItsHoleClockwise) {
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{3, 2, 1, 0}}) {
    Square s(order);
    KelM2TuvLoop* hole = s.b.Loop();
    const double lo = 0.4, hi = 0.6;
    KelM2TuvEdge* h[4] = {s.b.Polyline({{0, 0, {lo, lo}, {hi, lo}}}), s.b.Polyline({{0, 0, {hi, hi}, {hi, lo}}}),
                          s.b.Polyline({{0, 0, {hi, hi}, {lo, hi}}}), s.b.Polyline({{0, 0, {lo, lo}, {lo, hi}}})};
    for (int k : order) s.b.Add(hole, h[k], 2);
    for (KelM2TuvLoop* loop : {s.loop, hole}) {
      const bool outer = loop == s.loop;
      SCOPED_TRACE(outer ? "outer" : "hole");
      loop->Compute_MED_Side_Public();
      for (int side : Bench::Sides(loop)) EXPECT_EQ(std::abs(side), 1);
      EXPECT_TRUE(Chained(loop));
      EXPECT_EQ(loop->IsLoopTrigoOnSurfacePublic(), outer);
    }
  }
}

// Every MED starts on the seam: the origin stays where it was given; with "KelM2TuvEvalSeam"
// set, a loop wholly on the seam takes it forward at once.
TEST(KelM2TuvLoopSides, ALoopWhollyOnTheSeamKeepsItsOrigin) {
  for (int evalSeam : {0, 1}) {
    SCOPED_TRACE(evalSeam);
    SeamLoop s(Bench::Band, 0, 1, true);
    KelM2TuvVars::KelM2TuvEvalSeam = evalSeam;
    int origin = 1;
    const bool toward = s.loop->EdgeIsOrientedTowardNext(origin);
    EXPECT_EQ(origin, 1);
    if (evalSeam) {
      EXPECT_TRUE(toward);
      EXPECT_EQ(s.loop->GetSeamStatus(), 2);
    }
  }
}

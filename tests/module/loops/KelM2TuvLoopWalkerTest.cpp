#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KelCrvParam.h"
#include "KelIsoParameter.h"
#include "KelM2TuvCylinderBandBench.h"
#include "KelM2TuvLoopWalker.h"
#include "KelM2TuvSeamStatus.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"

namespace {

using Bench = KelM2TuvCylinderBandBench;
constexpr double Pi = KelPI;

// One reading of the walk, as ComputeCurrentUVData gives it.
struct Step {
  KelM2TuvVEdge* vedge = nullptr;
  KelM2TuvPatch* patch = nullptr;
  KelM2TuvPatchParam start, end, rawStart, rawEnd;
  bool crossed = false;
};

std::vector<Step> Walk(KelM2TuvLoopWalker& walker) {
  std::vector<Step> steps;
  while (walker.Next()) {
    Step s;
    KelPCurve* pcurve = nullptr;
    KelCrvParam c0, c1;
    walker.ComputeCurrentUVData(s.patch, pcurve, c0, c1, s.start, s.end, s.crossed, s.vedge, s.rawStart, s.rawEnd);
    steps.push_back(s);
  }
  return steps;
}

double U(const KelM2TuvPatchParam& pp) { return pp.GetSurParam().GetParamU(); }
double V(const KelM2TuvPatchParam& pp) { return pp.GetSurParam().GetParamV(); }

// A v-edge off the seam on one patch, inside it or along side 0 (v = 0) or 2 (v = 1).
Bench::Piece On(int patch, KelSurParam a, KelSurParam b, int side = 4) { return {{{patch, a, b, side}}, false}; }
// A v-edge on the seam: read at u = 0 on patch 0 (side 3) and at u = 2 pi on patch 1 (side 1).
Bench::Piece Seam(double v0, double v1, bool patch0First) {
  const Bench::Reading low{0, {0, v0}, {0, v1}, 3}, high{1, {2 * Pi, v0}, {2 * Pi, v1}, 1};
  return {patch0First ? std::vector<Bench::Reading>{low, high} : std::vector<Bench::Reading>{high, low}, true};
}

// The outer loop of the band: the bottom circle, the seam up at 2 pi, the top circle back and
// the seam down at 0 (two M edges lying on the seam, one for each way).
struct BandLoop {
  Bench b;
  KelM2TuvLoop* loop = b.Loop(b.face);
  KelM2TuvEdge* bottom = b.BandEdge({On(0, {0, 0}, {Pi, 0}, 0), On(1, {Pi, 0}, {2 * Pi, 0}, 0)});
  KelM2TuvEdge* up = b.BandEdge({Seam(0, 1, false)});
  KelM2TuvEdge* top = b.BandEdge({On(1, {2 * Pi, 1}, {Pi, 1}, 2), On(0, {Pi, 1}, {0, 1}, 2)});
  KelM2TuvEdge* down = b.BandEdge({Seam(1, 0, true)});
  BandLoop() {
    for (KelM2TuvEdge* e : {bottom, up, top, down}) loop->AddEdge(e, 1);
  }
};

// The circle v = 0.5 once around the cylinder, one M edge of a v-edge on each patch.
struct CircleLoop {
  Bench b;
  KelM2TuvLoop* loop = b.Loop(b.face);
  KelM2TuvEdge* circle = b.BandEdge({On(0, {0, 0.5}, {Pi, 0.5}), On(1, {Pi, 0.5}, {2 * Pi, 0.5})});
  CircleLoop() { loop->AddEdge(circle, 1); }
};

}  // namespace

// The face's closure words: a cylinder whose angle is U closes along U.
TEST(KelM2TuvLoopWalker, TheCylinderBandClosesAlongU) {
  Bench b;
  EXPECT_EQ(b.surface->IsConfusedV(0), 1);
  EXPECT_EQ(b.surface->IsConfusedU(0), 0);
  EXPECT_EQ(b.surface->IsConfusedU(1), 0);
  EXPECT_TRUE(b.Patch(0)->IsSideOnSeam(3));
  EXPECT_TRUE(b.Patch(1)->IsSideOnSeam(1));
  EXPECT_FALSE(b.Patch(0)->IsSideOnSeam(0));
  EXPECT_TRUE(b.surface->IsPeriodicAlong(1));
  EXPECT_FALSE(b.surface->IsPeriodicAlong(2));
  EXPECT_TRUE(b.face->IsSurfaceClosedOn(KelIsoParamV));
  EXPECT_FALSE(b.face->IsSurfaceClosedOn(KelIsoParamU));
  KelM2TuvLoop* loop = b.Loop(b.face);
  loop->AddEdge(b.BandEdge({On(0, {1, 0.2}, {2, 0.2})}), 1);
  KelM2TuvLoopWalker walker(b.face, loop, "uv");
  EXPECT_TRUE(walker.IsClosedU());
  EXPECT_FALSE(walker.IsClosedV());
}

TEST(KelM2TuvLoopWalker, ATorusClosesBothWays) {
  Bench b;
  // Piece (i, j) over [i pi, (i + 1) pi] x [j pi, (j + 1) pi].
  KelListPtrKelSurface pieces;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const KelSurLimits limits(i * Pi, (i + 1) * Pi, j * Pi, (j + 1) * Pi);
      pieces.Append(b.factory->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, &limits));
    }
  KelMMMSurface msurface{nullptr, 1};
  msurface.SetSurfaces(pieces, 2, 2);
  KelM2TuvSurface surface(b.engine, &msurface, 0);
  msurface.SetM2Tuv(&surface);
  KelListPtrKelSurface available;
  surface.GetAvailableGeometry(available);
  surface.MakePatch();
  surface.SetSurfacesRevolution();
  KelM2TuvFace* face = b.Face();
  face->SetSurface(&surface, 1);
  EXPECT_TRUE(surface.IsPeriodicAlong(1));
  EXPECT_TRUE(surface.IsPeriodicAlong(2));
  EXPECT_TRUE(face->IsSurfaceClosedOn(KelIsoParamU));
  EXPECT_TRUE(face->IsSurfaceClosedOn(KelIsoParamV));
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {1, 0}});
  loop->AddEdge(edge, 1);
  {
    KelM2TuvLoopWalker walker(face, loop, "torus");
    EXPECT_TRUE(walker.IsClosedU());
    EXPECT_TRUE(walker.IsClosedV());
  }
  b.loops.clear();
  face->SetSurface(nullptr, 1);
}

// On a surface closed in neither direction the walk starts at the first v-edge.
TEST(KelM2TuvLoopWalker, OnAPlaneThereIsNoGoodOriginAndTheLoopClosesInUV) {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  std::vector<KelM2TuvEdge*> edges = {b.Edge({{0, 0}, {1, 0}}), b.Edge({{1, 0}, {1, 1}}),
                                      b.Edge({{1, 1}, {0, 1}}), b.Edge({{0, 1}, {0, 0}})};
  for (KelM2TuvEdge* e : edges) loop->AddEdge(e, 1);
  KelM2TuvLoopWalker walker(face, loop, "plane");
  EXPECT_TRUE(walker.HasNoGoodOrigin());
  KelM2TuvObjects* vedges = nullptr;
  int origin = 0;
  walker.GetVEdgesAndOrigin(vedges, origin);
  EXPECT_EQ(origin, 1);
  ASSERT_EQ(vedges->Size(), 4);
  for (KelM2TuvEdge* e : edges) EXPECT_EQ(walker.Next(), KelM2TuvVEdgeBench::VEdge(e, 1));
  EXPECT_EQ(walker.Next(), nullptr);
  EXPECT_TRUE(loop->IsClosedInUV("plane"));
}

TEST(KelM2TuvLoopWalker, AnEmptyLoopCannotBeWalked) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  EXPECT_EQ(ThrownKey([&] { KelM2TuvLoopWalker walker(face, loop, "empty"); }), "MiscErrorERR_300");
  EXPECT_TRUE(Has(capture.err, "KelM2TuvLoopWalker::Init : Empty loop"));
  EXPECT_FALSE(loop->IsClosedInUV("empty"));
}

// Four quarter turns inside one patch: the turning sums to 2 pi.
TEST(KelM2TuvLoopWalker, ASmallSquareOnTheCylinderClosesInUV) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 20;
  Bench b;
  KelM2TuvLoop* loop = b.Loop(b.face);
  const KelSurParam p[] = {{0.5, 0.25}, {1.5, 0.25}, {1.5, 0.75}, {0.5, 0.75}};
  for (int k = 0; k < 4; ++k) loop->AddEdge(b.BandEdge({On(0, p[k], p[(k + 1) % 4])}), 1);
  {
    KelM2TuvLoopWalker walker(b.face, loop, "square");
    EXPECT_FALSE(walker.HasNoGoodOrigin());
    KelM2TuvObjects* vedges = nullptr;
    int origin = 0;
    walker.GetVEdgesAndOrigin(vedges, origin);
    EXPECT_EQ(origin, 1);
    for (const Step& s : Walk(walker)) EXPECT_FALSE(s.crossed);
  }
  EXPECT_TRUE(loop->IsClosedInUV("square"));
  EXPECT_TRUE(Has(capture.out, "square : 1 : 6.283185")) << capture.out;
}

// The walk starts after the seam, on patch 1, and reads patch 0 one period further on.
TEST(KelM2TuvLoopWalker, ALoopAroundTheCylinderIsReadContinuouslyAndDoesNotCloseInUV) {
  CircleLoop t;
  const double tol = t.b.engine->GetTolPTIN();
  KelM2TuvLoopWalker walker(t.b.face, t.loop, "circle");
  EXPECT_FALSE(walker.HasNoGoodOrigin());
  KelM2TuvObjects* vedges = nullptr;
  int origin = 0;
  walker.GetVEdgesAndOrigin(vedges, origin);
  EXPECT_EQ(origin, 2);
  const std::vector<Step> steps = Walk(walker);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].vedge, KelM2TuvVEdgeBench::VEdge(t.circle, 2));
  EXPECT_FALSE(steps[0].crossed);
  EXPECT_TRUE(steps[1].crossed);
  EXPECT_EQ(steps[1].patch, t.b.Patch(0));
  EXPECT_NEAR(U(steps[1].rawStart), 0, 1e-9);
  EXPECT_NEAR(U(steps[1].start), U(steps[0].end), tol);
  EXPECT_NEAR(V(steps[1].start), V(steps[0].end), tol);
  EXPECT_NEAR(U(steps[1].end), 3 * Pi, 1e-9);
  EXPECT_NEAR(walker.GetOffsetU(), 2 * Pi, 1e-12);
  EXPECT_FALSE(t.loop->IsClosedInUV("circle"));

  // A second walk keeps the period found by the first: its first v-edge is read unshifted.
  walker.Reset();
  const std::vector<Step> again = Walk(walker);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NEAR(U(again[0].start), U(again[0].rawStart), 1e-12);
  EXPECT_FALSE(again[1].crossed);
  EXPECT_NEAR(U(again[1].start), 2 * Pi, tol);
  EXPECT_NEAR(walker.GetOffsetU(), 2 * Pi, 1e-12);
}

// The seam v-edges are read on the patch of their neighbours, so that the band's outer loop is
// a rectangle in UV; with skipSeam they are left out of the walk.
TEST(KelM2TuvLoopWalker, SeamVEdgesAreReadOnTheSideThatContinuesTheWalk) {
  BandLoop t;
  {
    KelM2TuvLoopWalker walker(t.b.face, t.loop, "band");
    EXPECT_FALSE(walker.HasNoGoodOrigin());
    const std::vector<Step> steps = Walk(walker);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[2].vedge, KelM2TuvVEdgeBench::VEdge(t.up, 1));
    EXPECT_EQ(steps[2].patch, t.b.Patch(1));
    EXPECT_NEAR(U(steps[2].start), 2 * Pi, 1e-9);
    EXPECT_EQ(steps[5].vedge, KelM2TuvVEdgeBench::VEdge(t.down, 1));
    EXPECT_EQ(steps[5].patch, t.b.Patch(0));
    EXPECT_NEAR(U(steps[5].start), 0, 1e-9);
    for (const Step& s : steps) EXPECT_FALSE(s.crossed);
  }
  EXPECT_TRUE(t.loop->IsClosedInUV("band"));

  KelM2TuvLoopWalker walker(t.b.face, t.loop, "band");
  walker.SetSkipSeam(1);
  int read = 0;
  while (KelM2TuvVEdge* v = walker.Next()) {
    ++read;
    EXPECT_FALSE(v->GetUVSeamStatus(t.b.face));
  }
  EXPECT_EQ(read, 4);
}

TEST(KelM2TuvLoopWalker, AWalkOfSeamVEdgesOnlyYieldsNothingWhenSkippingThem) {
  Bench b;
  KelM2TuvLoop* loop = b.Loop(b.face);
  loop->AddEdge(b.BandEdge({Seam(0, 1, true)}), 1);
  loop->AddEdge(b.BandEdge({Seam(1, 0, false)}), 1);
  KelM2TuvLoopWalker walker(b.face, loop, "seam");
  EXPECT_TRUE(walker.HasNoGoodOrigin());
  walker.SetSkipSeam(1);
  EXPECT_EQ(walker.Next(), nullptr);
  EXPECT_EQ(loop->EvalSeamStatus(), KelM2TuvSeamAllOnSeam);
}

// Two MEDs there and back: the walk turns back on itself, which closes the loop in UV.
TEST(KelM2TuvLoopWalker, ALoopOfTwoEdgesThatTurnsBackClosesInUV) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 20;
  Bench b;
  KelM2TuvLoop* loop = b.Loop(b.face);
  loop->AddEdge(b.BandEdge({On(0, {1, 0.5}, {2, 0.5})}), 1);
  loop->AddEdge(b.BandEdge({On(0, {2, 0.5}, {1, 0.5})}), 1);
  EXPECT_TRUE(loop->IsClosedInUV("back"));
  EXPECT_TRUE(Has(capture.out, "back : 1 : 6.283185")) << capture.out;
}

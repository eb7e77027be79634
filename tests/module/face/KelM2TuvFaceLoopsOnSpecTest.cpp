/*
 * Drives a face through its building levels and checks how it judges its loops: when their
 * position types are kept, which loops bound a domain, and what level 4 does with a thin loop.
 * Cases without geometry call one step directly on a bare face. The others build surfaces and
 * curves first and run levels 0 to 3 in rising order, since the checks at levels 4 and 5 read the
 * edges those levels made. Refusals are read from the returned error, the captured trace and the
 * face's status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCylinderBandModel.h"
#include "KelClosedCylinderModel.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVEdge.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMFaceBench.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelPCircle.h"
#include "KelPNurbs.h"
#include "KelPLine.h"
#include "KelPositionLoop.h"
#include "KelSurLimits.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A face of loops without geometry, whose position types a table gives.
struct TypedLoops {
  KelM2TuvFace face{nullptr, nullptr, 100};
  // Owns the loops, while the face is handed raw pointers. Declared after the face, so the loops
  // are destroyed before it.
  std::vector<std::unique_ptr<KelM2TuvLoop>> loops;
  explicit TypedLoops(const std::vector<int>& types) {
    for (int type : types) {
      loops.push_back(std::make_unique<KelM2TuvLoop>(nullptr, &face, nullptr, 0));
      loops.back()->SetLoopType(type);
      face.AddLoop(loops.back().get(), 0);
    }
  }
  // Reads the owned vector and not the face's list, so the result stays in the order of the table.
  std::vector<int> Types() const {
    std::vector<int> types;
    for (const auto& loop : loops) types.push_back(loop->GetLoopType());
    return types;
  }
};

// One Unknown is enough to reset every loop, wherever it stands: {U, E, I} and {E, I, U} both end
// as {U, U, U}, while {E, I, I} has none and stays as it is.
TEST(KelM2TuvFaceLoopsOnSpec, APartialClassificationIsDroppedForTheWholeFace) {
  constexpr int U = KelPositionLoop::Unknown, E = KelPositionLoop::External, I = KelPositionLoop::Internal;
  struct Case {
    std::vector<int> before, after;
  };
  const Case cases[] = {
      {{U, E, I}, {U, U, U}}, {{E, I, U}, {U, U, U}}, {{U, U, U}, {U, U, U}},
      {{E, I, I}, {E, I, I}}, {{E}, {E}},             {{U}, {U}},
  };
  for (const Case& c : cases) {
    TypedLoops face(c.before);
    face.face.CheckLoopStatus();
    EXPECT_EQ(face.Types(), c.after);
  }
}

// The plane z = 0 of U = X, V = Y over [-2, 2]^2.
KelSurface* Plane(KelGeoFactory* factory) {
  const KelSurLimits limits(-2, 2, -2, 2);
  return factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
}

// Loops whose every edge is one open edge of one v-edge bound nothing; a second edge, or a
// closed edge, make a domain.
TEST(KelM2TuvFaceLoopsOnSpec, LevelFiveRefusesAFaceOfSingleOpenEdges) {
  KelM2TuvTraceCapture capture;
  struct Case {
    const char* name;
    std::vector<std::vector<int>> loops;  // per loop its edges: 0 a segment, 1 back, 2 a circle, 3 another segment
    bool valid;
  };
  const Case cases[] = {
      {"one open edge", {{0}}, false},
      {"two edges", {{0, 1}}, true},
      {"one circle", {{2}}, true},
      {"two loops of one open edge", {{0}, {3}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvMFaceBench bench;
    KelSurface* plane = Plane(bench.factory);
    bench.SetSurface(plane);
    for (const auto& kinds : c.loops) {
      std::vector<KelPCurve*> drawn;
      for (int kind : kinds) {
        if (kind == 0) drawn.push_back(bench.factory->CreatePLine(plane, {0, 0}, {1, 0}));
        // Starts where kind 0 ends but stops at (0, 0.5), not at (0, 0). The "two edges" case is
        // thus accepted for its second edge, although the loop does not close.
        if (kind == 1) drawn.push_back(bench.factory->CreatePLine(plane, {1, 0}, {0, 0.5}));
        if (kind == 2) drawn.push_back(KelCreatePCircle(bench.factory, plane, {0, 0}, 1, {1, 0}, {0, 1}));
        // Shares no point with kind 0, so the last case has two distinct edges in the face and is
        // still refused, as each loop has only a single open one.
        if (kind == 3) drawn.push_back(bench.factory->CreatePLine(plane, {0, 1}, {1, 1}));
      }
      bench.Loop(drawn);
    }
    // Level 4 is left out: level 5 gets the loops as level 3 left them.
    ASSERT_EQ(bench.Run(0, 3), "");
    const double tol = bench.Engine()->GetContext().resolution;
    EXPECT_EQ(bench.Face()->L5CheckFaceValidity1(tol * tol), c.valid);
    // The direct call above may have written traces too; clearing them ties the message sought
    // below to the level 5 run.
    capture.Clear();
    EXPECT_EQ(bench.Run(5, 5), c.valid ? "" : "InvalidDomainERR_410 at level 5");
    if (c.valid) continue;
    EXPECT_TRUE(Has(bench.text + capture.err, "KelM2TuvFace::L5MakeFaceOnSpec : L5CheckFaceValidity1 KO : invalid_MFA_detected"))
        << bench.text << capture.err;
    EXPECT_FALSE(bench.Face()->IsStillOK());
  }
}

TEST(KelM2TuvFaceLoopsOnSpec, LevelThreeRefusesAFaceWithoutLoop) {
  KelM2TuvTraceCapture capture;
  KelM2TuvFace face(nullptr, nullptr, 100);
  // The step is called directly because Make, on a face without loops, only traces that it is
  // empty and returns no error.
  KelError* error = GevTkCompatCtx([&] { face.L3MakeEdgesVEdges(); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
  EXPECT_TRUE(Has(capture.err, "::L3MakeEdgesVEdges : empty_face : no_loop_in_face")) << capture.err;
  error->Flush();
}

}  // namespace

namespace {

// Releases in the destructor, so a failed ASSERT that leaves the test early still releases the
// factory.
struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// The older sequence leaves a rebuilt thin loop as level 3 made it: its edges are not
// chained to one another; the newer one chains them.
TEST(KelM2TuvFaceLoopsOnSpec, OnlyTheNewerSequenceChainsTheEdgesOfAThinLoop) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  // Declared before the cube and its geometry, which are built from it, so it is released after
  // both are gone.
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  ASSERT_TRUE(cube.built && geometry.linked);
  auto faceOf = [&](int f) { return dynamic_cast<KelM2TuvFace*>(cube.faces[f]->GetM2Tuv()); };
  // The level is the outer loop: all faces finish one level before any of them starts the next.
  for (int level = 0; level <= 3; ++level)
    for (int f = 0; f < KelCubeModel::NbFaces; ++f)
      ASSERT_EQ(GevTkCompatCtx([&] { faceOf(f)->Make(level, nullptr, nullptr); }), nullptr) << f << " " << level;
  // Classification and the orientation check are other steps' business.
  KelM2TuvVars::KelM2TuvPositionLoop = 0;
  KelM2TuvVars::KelM2TuvLoopOrientationCheck = 0;
  // Faces count from 0 here, but loops and edges from 1: this is the second face, with its first
  // loop and that loop's first two edges.
  KelM2TuvFace* top = faceOf(1);
  KelM2TuvLoop* loop = top->GetLoop(1);
  loop->SetThinStatus(3);
  KelM2TuvEdge* first = loop->GetMED_ind(1);
  KelM2TuvEdge* second = loop->GetMED_ind(2);
  ASSERT_EQ(loop->GetMEDside_ind(1), 1);
  // The older sequence has to run first: both work on the same loop, and once the newer one has
  // chained the edges, the inequality below would no longer show what the older one leaves.
  ASSERT_EQ(GevTkCompatCtx([&] { top->L4MakeLoopsOnSpec_OLD(); }), nullptr) << capture.err;
  EXPECT_NE(first->Last(loop)->GetChainNext(top), second->First(loop));
  ASSERT_EQ(GevTkCompatCtx([&] { top->L4MakeLoopsOnSpec_NEW(); }), nullptr) << capture.err;
  EXPECT_EQ(first->Last(loop)->GetChainNext(top), second->First(loop));
}

}  // namespace

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelGevReplayRecord.h"
#include "KelGevStream.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMFaceBench.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvStreamFactory.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMultiSurface.h"
#include "KelPCircle.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelPositionLoop.h"
#include "KelPositionLoopImp.h"
#include "KelListValPCurveDataElement.h"
#include "KelMathConstants.h"
#include "KelSurLimits.h"

namespace {

// A face on the plane z = 0 (U = X, V = Y, [-2, 2]^2) whose one loop is the unit circle,
// made to the level given (none for -1).
struct CircleFace : KelM2TuvMFaceBench {
  explicit CircleFace(short side, int lastLevel) {
    const KelSurLimits limits(-2, 2, -2, 2);
    KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
    SetSurface(plane);
    Loop({{Edge(KelCreatePCircle(factory, plane, {0, 0}, 1, {1, 0}, {0, 1})), side}});
    if (lastLevel >= 0) {
      EXPECT_EQ(Run(0, lastLevel), "");
    }
  }
};

// The position runs the record mode kept while the face classified its loops.
struct Records {
  Records() {
    KelGevReplayRecord::ClearRecords();
    KelGevReplayRecord::SetRecordMode(true);
  }
  ~Records() {
    KelGevReplayRecord::SetRecordMode(false);
    KelGevReplayRecord::ClearRecords();
  }
  std::vector<KelGevReplayRecord> PositionRuns() const {
    std::vector<KelGevReplayRecord> runs;
    for (const KelGevReplayRecord& r : KelGevReplayRecord::GetRecords())
      if (r.operatorId == "KelPositionLoop") runs.push_back(r);
    return runs;
  }
};

struct Loaded {
  std::unique_ptr<KelM2TuvStreamFactory> replay{new KelM2TuvStreamFactory()};
  std::unique_ptr<KelGeoOperator> op;
  explicit Loaded(const std::vector<unsigned char>& bytes) {
    KelGevStream stream(bytes);
    stream.GetMathStreamImpl()->SetReplay(replay.get());
    op.reset(KelLoadKelPositionLoop(stream));
  }
  ~Loaded() { op.reset(); }
  KelPositionLoopImp* Imp() const { return dynamic_cast<KelPositionLoopImp*>(op.get()); }
};

TEST(KelM2TuvFacePositionLoop, AnOuterLoopIsExternal) {
  CircleFace face(1, 3);
  face.Face()->RunPositionLoop();
  EXPECT_EQ(face.LoopOf(1)->GetLoopType(), KelPositionLoop::External);
  EXPECT_FALSE(face.Face()->HasOnlyInternalLoops());
  EXPECT_FALSE(face.LoopOf(1)->IsInternal());
}

// Two small loops side by side on a sphere, a surface without inside: both are holes and
// the face has no outer loop. The face says so, the loops keep their type and get back their
// own internal flags; without the internal status the types are dropped and the face says
// nothing.
TEST(KelM2TuvFacePositionLoop, AFaceOfHolesOnlyKeepsItsLoopsFlags) {
  KelM2TuvSwitchSnapshot switches;
  for (int use = 1; use >= 0; --use) {
    SCOPED_TRACE(use);
    KelM2TuvVars::KelM2TuvUsePositionLoopInternalStatus = use;
    KelM2TuvMFaceBench bench;
    const KelSurLimits limits(0, 2 * KelPI, -KelPI / 2, KelPI / 2);
    KelSurface* sphere = bench.factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
    bench.SetSurface(sphere);
    bench.Loop({KelCreatePCircle(bench.factory, sphere, {1, 0.3}, 0.2, {1, 0}, {0, 1})});
    bench.Loop({KelCreatePCircle(bench.factory, sphere, {4, -0.3}, 0.2, {1, 0}, {0, 1})});
    ASSERT_EQ(bench.Run(0, 3), "");
    bench.LoopOf(1)->SetIsInternal(1);
    bench.LoopOf(2)->SetIsInternal(0);
    bench.Face()->RunPositionLoop();
    const int expected = use ? KelPositionLoop::Internal : KelPositionLoop::Unknown;
    EXPECT_EQ(bench.LoopOf(1)->GetLoopType(), expected);
    EXPECT_EQ(bench.LoopOf(2)->GetLoopType(), expected);
    EXPECT_EQ(bench.Face()->HasOnlyInternalLoops() != 0, use == 1);
    EXPECT_TRUE(bench.LoopOf(1)->IsInternal());
    EXPECT_FALSE(bench.LoopOf(2)->IsInternal());
  }
}

// The operator works on the face's grid, its runs carry the face's name and the name is gone
// afterwards; without patch service it runs on an empty grid of the surface's size.
TEST(KelM2TuvFacePositionLoop, TheOperatorGetsTheFacesGridAndName) {
  for (int patched = 1; patched >= 0; --patched) {
    SCOPED_TRACE(patched);
    CircleFace face(1, patched ? 3 : -1);
    KelM2TuvLoop empty(nullptr, face.Face(), nullptr, 0);
    // Out of the face before it goes, whatever way the case ends.
    struct Unhook {
      KelM2TuvFace* face;
      KelM2TuvLoop* loop;
      ~Unhook() { face->GetLoops()->RemoveEvery(loop); }
    } unhook{face.Face(), &empty};
    if (!patched) {
      // Converted but without grid: the loop has no edges to walk.
      face.Face()->L0MakeC2Surface();
      face.Face()->GetLoops()->RemoveAll();
      face.Face()->AddLoop(&empty, 0);
    }
    Records records;
    KelError* error = GevTkCompatCtx([&] { face.Face()->RunPositionLoop(); });
    EXPECT_EQ(error ? std::string(error->GetMsgId()) + " " + error->GetText() : "", "");
    if (error) error->Flush();
    EXPECT_STREQ(KelGevReplayRecord::GetPrefixeName(), "");
    const std::vector<KelGevReplayRecord> runs = records.PositionRuns();
    if (!patched) {
      // The record cannot hold an empty cell: the run went on without it.
      EXPECT_TRUE(runs.empty());
      continue;
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].prefixName, "_MFAk" + std::to_string(face.Face()->GetId()));
    Loaded loaded(runs[0].input);
    ASSERT_NE(loaded.Imp(), nullptr);
    const KelMultiSurface* grid = loaded.Imp()->GetMultiSurface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNbU(), 1);
    EXPECT_EQ(grid->GetNbV(), 1);
    EXPECT_EQ(grid->GetSurface(0, 0) != nullptr, patched == 1);
    EXPECT_EQ(face.LoopOf(1)->GetLoopType(), KelPositionLoop::External);
  }
}

// What the face hands the operator: on a patched plane its one patch and a mask of no
// degenerated side; on a patched sphere the mask of its patch service, both poles; without
// patch service an empty grid of the surface's size and the mask 0x80, not computed.
TEST(KelM2TuvFacePositionLoop, TheOperatorReceivesTheGridAndTheDegeneratedBoundsMask) {
  for (const char* surface : {"plane", "sphere", "unpatched"}) {
    SCOPED_TRACE(surface);
    const std::string kind(surface);
    KelM2TuvMFaceBench bench;
    KelSurface* host = nullptr;
    if (kind == "sphere") {
      const KelSurLimits limits(0, 2 * KelPI, -KelPI / 2, KelPI / 2);
      host = bench.factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
      bench.SetSurface(host);
      bench.Loop({KelCreatePCircle(bench.factory, host, {1, 0.3}, 0.2, {1, 0}, {0, 1})});
    } else {
      const KelSurLimits limits(-2, 2, -2, 2);
      host = bench.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
      bench.SetSurface(host);
      bench.Loop({KelCreatePCircle(bench.factory, host, {0, 0}, 1, {1, 0}, {0, 1})});
    }
    KelM2TuvLoop empty(nullptr, bench.Face(), nullptr, 0);
    // Out of the face before it goes, whatever way the case ends.
    struct Unhook {
      KelM2TuvFace* face;
      KelM2TuvLoop* loop;
      ~Unhook() { face->GetLoops()->RemoveEvery(loop); }
    } unhook{bench.Face(), &empty};
    if (kind == "unpatched") {
      // Converted but without grid: the loop has no edges to walk.
      bench.Face()->L0MakeC2Surface();
      bench.Face()->GetLoops()->RemoveAll();
      bench.Face()->AddLoop(&empty, 0);
    } else {
      ASSERT_EQ(bench.Run(0, 3), "");
    }
    KelM2TuvSurface* msurface = bench.Face()->GetM2TuvSurface();
    ASSERT_NE(msurface, nullptr);
    const KelM2TuvPatchService* patches = msurface->GetPatchService();
    ASSERT_EQ(patches == nullptr, kind == "unpatched");

    std::unique_ptr<KelMultiSurface> grid;
    std::vector<std::unique_ptr<KelListValPCurveDataElement>> lists;
    std::unique_ptr<KelPositionLoop> op;
    KelError* error = GevTkCompatCtx([&] { op.reset(bench.Face()->CreatePositionLoopOperator(grid, lists)); });
    ASSERT_EQ(error, nullptr);
    auto* imp = dynamic_cast<KelPositionLoopImp*>(op.get());
    ASSERT_NE(imp, nullptr);
    ASSERT_EQ(imp->GetMultiSurface(), grid.get());
    EXPECT_EQ(grid->GetNbU(), msurface->GetNu());
    EXPECT_EQ(grid->GetNbV(), msurface->GetNv());
    EXPECT_EQ(lists.size(), 1u);
    if (kind == "unpatched") {
      EXPECT_EQ(imp->GetDegeneracy(), 0x80);
      EXPECT_EQ(grid->GetSurface(0, 0), nullptr);
    } else {
      EXPECT_EQ(imp->GetDegeneracy(), patches->GetDegenBounds());
      EXPECT_EQ(imp->GetDegeneracy() != 0, kind == "sphere");
      EXPECT_NE(grid->GetSurface(0, 0), nullptr);
    }
    op.reset();
  }
}

// An error while the loops are gathered (here a loop whose edges have no v-edges yet) goes to
// the level, and the runs that follow carry no name.
TEST(KelM2TuvFacePositionLoop, AnErrorOfTheStepIsThrownAgainAndTheNameIsGone) {
  KelM2TuvTraceCapture capture;
  CircleFace face(1, 1);
  KelError* error = GevTkCompatCtx([&] { face.Face()->RunPositionLoop(); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_STREQ(KelGevReplayRecord::GetPrefixeName(), "");
  EXPECT_EQ(face.LoopOf(1)->GetLoopType(), KelPositionLoop::Unknown);
}

TEST(KelM2TuvFacePositionLoop, TheFaceIsNamedByTheLowBitsOfItsKey) {
  KelM2TuvFace face(nullptr, nullptr, (std::uint64_t{1} << 32) + 7);
  EXPECT_EQ(face.PositionLoopFaceName(), "MFAk7");
  KelM2TuvFace negative(nullptr, nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(negative.PositionLoopFaceName(), "MFAk-1");
}

}  // namespace

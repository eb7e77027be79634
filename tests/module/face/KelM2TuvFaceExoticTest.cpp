#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelClosedCylinderModel.h"
#include "KelCylinderBandModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvBandBench.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMFaceBench.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelPCircle.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelPositionLoop.h"
#include "KelSurLimits.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr const char* Find = "KelM2TuvExoticManager::FindExoticUGTopology : ";

// The band's face, its loops added by the case, run levels 0 to 3.
struct Band : KelM2TuvBandBench {
  // A small loop closed in UV about (pi, 0.5).
  void Hole() {
    KelPNurbs* circle = KelCreatePCircle(factory, cylinder, {KelPI, 0.5}, 0.2, {1, 0}, {0, 1});
    Loop({{Edge(circle), -1}});
  }
  void Made() { ASSERT_EQ(Run(0, 3), ""); }
};

TEST(KelM2TuvFaceExotic, TheTwoCirclesOfABandAreAStandardTwoLoopFace) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvFace* face = band.Face();
  KelM2TuvUGData ug(face);
  capture.Clear();
  ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(face, ug)) << capture.out << capture.err;
  EXPECT_TRUE(Has(capture.out, "KelM2TuvExoticManager::FindExoticUGTopology: found UG face ")) << capture.out;
  // Periodic in its first parameter, the band closes across the iso-curves of the second.
  EXPECT_EQ(ug.GetClosure(), 2);
  EXPECT_EQ(ug.GetNbLoops(), 2);
  EXPECT_EQ(ug.GetNbLoopsNotClosedInUV(), 2);
  EXPECT_EQ(ug.GetUGLoop1(), band.LoopOf(1));
  EXPECT_EQ(ug.GetUGLoop2(), band.LoopOf(2));
  EXPECT_TRUE(ug.IsUGConfig());
  EXPECT_TRUE(ug.IsStandard());
  EXPECT_FALSE(ug.IsOneLoopFace());
  EXPECT_FALSE(ug.HasLoopsClosedInUV());

  // Level 4's own detection: only traced, unless the split-surface translators ask for it.
  capture.Clear();
  face->DealWithExoticTopology();
  EXPECT_TRUE(Has(capture.out, "::DealWithExoticTopology : found_UG_face")) << capture.out;
  EXPECT_FALSE(face->IsExotic());
  KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
  face->DealWithExoticTopology();
  EXPECT_TRUE(face->IsExotic());
}

TEST(KelM2TuvFaceExotic, RecognitionRefusesWhatIsNoTwoLoopFace) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* name;
    int circles;      // open loops: 1, 2 or 3 circles
    bool hole;        // a loop closed in UV as well
    bool management;  // the engine manages exotic topology
    bool split;       // "KelDXSplitSurf"
    bool found;
    const char* message;  // on the main or error channel
  };
  const Case cases[] = {
      {"management off", 2, false, false, false, false, "ExoticTopologyManagement_not_activated"},
      {"three open loops", 3, false, true, false, false, "error : too_many_loops_not_closed_in_UV"},
      {"two open loops and a hole", 2, true, true, false, true, "found UG face"},
      {"one open loop", 1, false, true, false, false, nullptr},
      {"one open loop, split surfaces", 1, false, true, true, true, "found UG face"},
      {"one open loop and a hole", 1, true, true, false, false, "one_loop_is_not_closed_in_UV"},
      {"a hole alone, split surfaces", 0, true, true, true, false, "all_loops_are_closed_in_UV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Band band;
    for (int k = 0; k < c.circles; ++k) band.Circle(k * 0.5, k % 2 ? -1 : 1);
    if (c.hole) band.Hole();
    band.Made();
    band.Engine()->SetExoticTopologyManagement(c.management ? 1 : 0);
    KelM2TuvVars::KelM2TuvDXSplitSurf = c.split ? 1 : 0;
    KelM2TuvUGData ug(band.Face());
    capture.Clear();
    EXPECT_EQ(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug), c.found);
    if (c.message) {
      EXPECT_TRUE(Has(capture.out + capture.err, c.message)) << capture.out << capture.err;
    }
    // No face is exotic while the engine does not manage exotic topology.
    if (!c.management) {
      KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
      band.Face()->DealWithExoticTopology();
      EXPECT_FALSE(band.Face()->IsExotic());
    }
  }
}

// A face on a plane closes in no direction; a cylinder's lateral face whose loop goes up and
// down its seam closes in UV: neither is a two-loop face.
TEST(KelM2TuvFaceExotic, AFaceOnAPlaneOrClosedInUVIsNoTwoLoopFace) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  {
    KelM2TuvMFaceBench plane;
    const KelSurLimits limits(-2, 2, -2, 2);
    KelSurface* s = plane.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
    plane.SetSurface(s);
    plane.Loop({KelCreatePCircle(plane.factory, s, {0, 0}, 1, {1, 0}, {0, 1})});
    ASSERT_EQ(plane.Run(0, 3), "");
    KelM2TuvUGData ug(plane.Face());
    capture.Clear();
    EXPECT_FALSE(KelM2TuvExoticManager::FindExoticUGTopology(plane.Face(), ug));
    EXPECT_TRUE(Has(capture.out, std::string(Find) + "face_built_on_not_closed_surface")) << capture.out;
  }
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelClosedCylinderModel cylinder(factory);
    KelM2TuvFace* lateral = dynamic_cast<KelM2TuvFace*>(cylinder.faces[KelClosedCylinderModel::Lateral]->GetM2Tuv());
    for (int level = 0; level <= 3; ++level)
      for (auto& mface : cylinder.faces)
        ASSERT_EQ(GevTkCompatCtx([&] { dynamic_cast<KelM2TuvFace*>(mface->GetM2Tuv())->Make(level, nullptr, nullptr); }),
                  nullptr);
    for (int split = 0; split <= 1; ++split) {
      KelM2TuvVars::KelM2TuvDXSplitSurf = split;
      KelM2TuvUGData ug(lateral);
      EXPECT_FALSE(KelM2TuvExoticManager::FindExoticUGTopology(lateral, ug)) << split;
      EXPECT_EQ(ug.GetNbLoopsNotClosedInUV(), 0);
      lateral->DealWithExoticTopology();
      EXPECT_FALSE(lateral->IsExotic()) << split;
    }
  }
  factory->Release();
}

// An empty second loop on a closed surface bounds nothing.
TEST(KelM2TuvFaceExotic, AnEmptySecondLoopIsAnInvalidDomain) {
  KelM2TuvTraceCapture capture;
  Band band;
  band.Circle(0, 1);
  band.Made();
  KelM2TuvLoop empty(band.Engine(), band.Face(), nullptr, 0);
  band.Face()->AddLoop(&empty, 0);
  capture.Clear();
  KelError* error = GevTkCompatCtx([&] { band.Face()->DealWithExoticTopology(); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
  EXPECT_TRUE(Has(capture.err, "::DealWithExoticTopology : empty_loop")) << capture.err;
  error->Flush();
  KelM2TuvUGData ug(band.Face());
  EXPECT_FALSE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
  EXPECT_TRUE(Has(capture.err, std::string(Find) + "error : empty_loop")) << capture.err;
  KelM2TuvObjects* loops = band.Face()->GetLoops();
  loops->RemoveValue(&empty);
}

// Recognised faces that are not two open loops are marked exotic at level 5 without any
// conversion: a band with a hole, and one open loop for the split-surface translators.
TEST(KelM2TuvFaceExotic, LevelFiveMarksARecognisedFaceItCannotConvert) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  for (int hole = 0; hole <= 1; ++hole) {
    SCOPED_TRACE(hole);
    Band band;
    band.Circle(0, 1);
    if (hole) {
      band.Circle(1, -1);
      band.Hole();
    }
    band.Made();
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    KelM2TuvVars::KelM2TuvDXSplitSurf = hole ? 0 : 1;
    capture.Clear();
    ASSERT_EQ(band.Run(5, 5), "");
    EXPECT_TRUE(band.Face()->IsExotic());
    EXPECT_EQ(band.Face()->GetExoticManager(), nullptr);
    EXPECT_TRUE(Has(capture.err, "KelM2TuvFace::L5MakeFaceOnSpec : KelM2TuvExoticManager failure -> IsExotic = TRUE"))
        << capture.err;
  }
}

// Without the exotic manager, a band of two circles running once round the cylinder, each
// across the seam with no edge along it, is refused at level 5: no other step closes its loops,
// and the host would refuse the face, and the body with it. A band whose engine does not manage
// exotic topology, or one of a single circle, goes on.
TEST(KelM2TuvFaceExotic, LevelFiveRefusesATwoLoopFaceNoManagerConverts) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  const struct {
    const char* name;
    int circles;
    bool managed;
    const char* stop;
  } cases[] = {{"two circles", 2, true, "InvalidDomainERR_410 at level 5"},
               {"two circles, exotic topology not managed", 2, false, ""},
               {"one circle", 1, true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Band band;
    band.Circle(0, 1);
    if (c.circles == 2) band.Circle(1, -1);
    band.Made();
    band.Engine()->SetExoticTopologyManagement(c.managed ? 1 : 0);
    capture.Clear();
    EXPECT_EQ(band.Run(5, 5), c.stop);
    EXPECT_EQ(Has(capture.err, "::L5MakeFaceOnSpec : UG_face_without_exotic_manager"), *c.stop != 0) << capture.err;
    EXPECT_FALSE(band.Face()->IsExotic());
  }
}

// With the separation loops counted and no exotic manager asked for, the host output names
// the face and its count; recognition then goes on (here refused by the engine).
TEST(KelM2TuvFaceExotic, SeparationLoopsAreReportedOnTheHostOutput) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  for (int k = 1; k <= 2; ++k) band.LoopOf(k)->SetLoopType(KelPositionLoop::V_Separation);
  band.Engine()->SetExoticTopologyManagement(0);
  KelM2TuvVars::KelM2TuvExoticLoops = 1;
  testing::internal::CaptureStdout();
  const std::string run = band.Run(5, 5);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(run, "");
  EXPECT_TRUE(Has(printed, "RTE1_EXOTIC_2\tMFAk" + std::to_string(band.Face()->GetId()) + "\n")) << printed;
  EXPECT_FALSE(band.Face()->IsExotic());
  // Without counting, nothing is printed.
  KelM2TuvVars::KelM2TuvExoticLoops = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(band.Run(5, 5), "");
  EXPECT_FALSE(Has(testing::internal::GetCapturedStdout(), "RTE1_EXOTIC_"));
}

TEST(KelM2TuvFaceExotic, TheFactoriesMakeNothingOfWhatIsNoManagerToMake) {
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvUGData ug(band.Face());
  EXPECT_EQ(CreateM2TuvExoticManager(static_cast<KelM2TuvEdge*>(nullptr)), nullptr);
  EXPECT_EQ(CreateM2TuvExoticManager(static_cast<KelM2TuvEdge*>(nullptr), band.Face()->GetLoops()), nullptr);
  EXPECT_EQ(CreateM2TuvExoticManager(nullptr, ug), nullptr);
  // Before recognition the record holds no loop: no two-loop configuration.
  EXPECT_EQ(CreateM2TuvExoticManager(band.Face(), ug), nullptr);
  ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
  // The manager holds its own copy of the record, deleted with it.
  std::unique_ptr<KelM2TuvExoticManager> manager(CreateM2TuvExoticManager(band.Face(), ug));
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->HasUGData());
  EXPECT_EQ(manager->GetFace(), band.Face());
  EXPECT_EQ(manager->GetResult(), 0);
  std::unique_ptr<KelM2TuvExoticManager> onEdge(CreateM2TuvExoticManager(band.Face()->GetLoop(1)->GetMED_ind(1)));
  ASSERT_NE(onEdge, nullptr);
  EXPECT_FALSE(onEdge->HasUGData());
  EXPECT_EQ(onEdge->MergeUGEdgesOnSeam(), 0);
}

// A copy of a record takes the loops and counts, never the edges the original holds.
TEST(KelM2TuvFaceExotic, ACopyOfUGDataTakesNoEdge) {
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvUGData ug(band.Face());
  ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
  const KelM2TuvUGData copy(ug);
  EXPECT_EQ(copy.GetFace(), band.Face());
  EXPECT_EQ(copy.GetUGLoop1(), ug.GetUGLoop1());
  EXPECT_EQ(copy.GetUGLoop2(), ug.GetUGLoop2());
  EXPECT_EQ(copy.GetClosure(), 2);
  EXPECT_TRUE(copy.IsUGConfig());
  EXPECT_EQ(copy.GetUGEdge1(), nullptr);
  EXPECT_EQ(copy.GetUGEdge2(), nullptr);
}

}  // namespace

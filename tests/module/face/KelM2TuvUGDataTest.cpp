#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvBandBench.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvExoticManager.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMFaceBench.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

namespace {

// The band's face, its loops added by the case.
struct Band : KelM2TuvBandBench {
  static KelM2TuvEdge* Of(KelMMMEdge* edge) { return dynamic_cast<KelM2TuvEdge*>(edge->GetM2Tuv()); }
  KelM2TuvLoop* loop1 = nullptr;
  KelM2TuvLoop* loop2 = nullptr;
  // Levels 0 to 4, as the shell runs them, the loops kept for the checks.
  void Made() {
    ASSERT_EQ(Run(0, 4), "");
    loop1 = LoopOf(1);
    loop2 = LoopOf(2);
  }
  KelM2TuvUGData* UG() const {
    KelM2TuvExoticManager* manager = Face()->GetExoticManager();
    return manager ? manager->GetUGData() : nullptr;
  }
};

// The chain of the face's v-edges along the loop from its first v-edge, as far as it goes and
// at most 20 steps; closed when it came back to its start.
std::vector<KelM2TuvVEdge*> Chain(KelM2TuvLoop* loop, bool& closed) {
  KelM2TuvFace* face = loop->GetFatherFace();
  KelM2TuvVEdge* start = loop->GetMED_ind(1)->First(loop);
  std::vector<KelM2TuvVEdge*> chain{start};
  closed = false;
  for (KelM2TuvVEdge* v = start; chain.size() < 20;) {
    const int side = loop->GetMEDside_med(v->GetMEdge());
    v = side > 0 ? v->GetChainNext(face) : v->GetChainPrev(face);
    if (!v) break;
    if (v == start) {
      closed = true;
      break;
    }
    chain.push_back(v);
  }
  return chain;
}

// The band's two circles become one loop running along the bottom circle, up one side of the
// seam, back along the top circle and down the other side: counter-clockwise in (U, V), its
// v-edges chained in that order, no longer two loops.
TEST(KelM2TuvUGData, TheStandardBandBecomesOneLoopClosedInUV) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  KelMMMEdge* bottom = band.Circle(0, 1);
  KelMMMEdge* top = band.Circle(1, -1);
  band.Made();
  KelM2TuvVars::KelM2TuvExoticManager = 1;
  capture.Clear();
  ASSERT_EQ(band.Run(5, 5), "") << band.text;
  KelM2TuvFace* face = band.Face();
  EXPECT_FALSE(face->IsExotic()) << capture.err;
  KelM2TuvUGData* ug = band.UG();
  ASSERT_NE(ug, nullptr);
  KelM2TuvEdge* ug1 = ug->GetUGEdge1();
  KelM2TuvEdge* ug2 = ug->GetUGEdge2();
  ASSERT_NE(ug1, nullptr);
  ASSERT_NE(ug2, nullptr);

  // Two p-lines along the seam, iso-parametric in U at both ends of its range, ugedge 1 from
  // the start of loop 1 up to the end of loop 2, ugedge 2 from the start of loop 2 down.
  const struct {
    KelM2TuvUGGeomData* data;
    KelSurParam from, to;
  } plines[] = {{ug->GetGeomData1(), {0, 0}, {0, 1}}, {ug->GetGeomData2(), {2 * KelPI, 1}, {2 * KelPI, 0}}};
  for (const auto& p : plines) {
    ASSERT_NE(p.data->GetPLine(), nullptr);
    EXPECT_NEAR(p.data->GetPLine()->GetStartSurParam().GetParamU(), p.from.GetParamU(), 1e-12);
    EXPECT_NEAR(p.data->GetPLine()->GetStartSurParam().GetParamV(), p.from.GetParamV(), 1e-12);
    EXPECT_NEAR(p.data->GetPLine()->GetEndSurParam().GetParamU(), p.to.GetParamU(), 1e-12);
    EXPECT_NEAR(p.data->GetPLine()->GetEndSurParam().GetParamV(), p.to.GetParamV(), 1e-12);
  }
  EXPECT_TRUE(ug->CheckUGPLines(plines[0].data->GetPLine(), plines[1].data->GetPLine()));

  // Loop 1 after its own edge: ugedge 2, loop 2's edge, ugedge 1, every one in the direction
  // that walks the band counter-clockwise; loop 2 is out of the face.
  ASSERT_EQ(face->GetNbLoop(), 1);
  KelM2TuvLoop* merged = face->GetLoop(1);
  EXPECT_EQ(merged, band.loop1);
  ASSERT_EQ(merged->GetNbEdges(), 4);
  const struct {
    KelM2TuvEdge* edge;
    short side;
  } expected[] = {{Band::Of(bottom), 1}, {ug2, -1}, {Band::Of(top), -1}, {ug1, -1}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(merged->GetMED_ind(i), expected[i - 1].edge) << i;
    EXPECT_EQ(merged->GetMEDside_ind(i), expected[i - 1].side) << i;
  }
  EXPECT_FALSE(merged->IsInternal());
  EXPECT_TRUE(merged->IsLoopTrigoOnSurfacePublic());

  // The chain of v-edges follows the merged loop and closes.
  bool closed = false;
  const std::vector<KelM2TuvVEdge*> chain = Chain(merged, closed);
  EXPECT_TRUE(closed);
  ASSERT_EQ(chain.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(chain[i]->GetMEdge(), expected[i].edge) << i;
  EXPECT_TRUE(ug->UGData_CheckLOO());

  // Each circle is the merged loop's alone, as is each new edge.
  for (KelM2TuvEdge* edge : {Band::Of(bottom), Band::Of(top), ug1, ug2}) {
    EXPECT_EQ(edge->GetNbIncidentLoop(), 1);
    EXPECT_EQ(edge->GetIncidentLoop(1), merged);
  }
  // Level 8's seam merge needs the host edges of level 7.
  EXPECT_EQ(ug1->GetVEdgesSize(), 1);
  EXPECT_EQ(ug2->GetVEdgesSize(), 1);
}

// Deleting the record takes the new edges back out of the merged loop before deleting them.
TEST(KelM2TuvUGData, TheRecordTakesItsEdgesBackOutOfTheMergedLoop) {
  KelM2TuvTraceCapture capture;
  Band band;
  KelMMMEdge* bottom = band.Circle(0, 1);
  KelMMMEdge* top = band.Circle(1, -1);
  band.Made();
  {
    KelM2TuvUGData ug(band.Face());
    ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
    ASSERT_TRUE(ug.Run()) << capture.err;
    EXPECT_EQ(band.loop1->GetNbEdges(), 4);
  }
  ASSERT_EQ(band.loop1->GetNbEdges(), 2);
  EXPECT_EQ(band.loop1->GetMED_ind(1), Band::Of(bottom));
  EXPECT_EQ(band.loop1->GetMED_ind(2), Band::Of(top));
}

// A cap sharing a circle keeps it: the circle's two loops are then the cap's and the merged
// loop, never the loop that left the face.
TEST(KelM2TuvUGData, ACircleSharedWithACapEndsBetweenTheCapAndTheMergedLoop) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  for (int exoticLoops = 0; exoticLoops <= 1; ++exoticLoops) {
    SCOPED_TRACE(exoticLoops);
    Band band;
    band.Circle(0, 1);
    KelMMMEdge* top = band.Circle(1, -1);
    band.Made();
    KelM2TuvLoop cap(band.Engine(), nullptr, nullptr, 0);
    cap.AddEdge(Band::Of(top), 1);
    ASSERT_EQ(Band::Of(top)->GetNbIncidentLoop(), 2);
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    KelM2TuvVars::KelM2TuvExoticLoops = exoticLoops;
    ASSERT_EQ(band.Run(5, 5), "") << band.text;
    EXPECT_FALSE(band.Face()->IsExotic());
    KelM2TuvEdge* edge = Band::Of(top);
    EXPECT_EQ(edge->GetNbIncidentLoop(), 2);
    KelM2TuvLoop* loops[2] = {edge->GetIncidentLoop(1), edge->GetIncidentLoop(2)};
    EXPECT_TRUE((loops[0] == &cap && loops[1] == band.loop1) || (loops[1] == &cap && loops[0] == band.loop1));
    // The cap goes before the circle does.
    edge->SetIncidentLoop(1, loops[0] == &cap ? loops[1] : loops[0]);
    edge->SetIncidentLoop(2, nullptr);
    edge->SetNbIncidentLoop(1);
  }
}

// Loop 2 given in loop 1's direction is inverted once; a loop 1 of three arcs whose list starts
// away from the seam is turned to start with the arc leaving the seam.
TEST(KelM2TuvUGData, TheLoopsAreNormalisedAroundTheirSeamCrossings) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  {
    SCOPED_TRACE("same direction");
    Band band;
    band.Circle(0, 1);
    KelMMMEdge* top = band.Circle(1, 1);
    band.Made();
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    ASSERT_EQ(band.Run(5, 5), "") << band.text;
    EXPECT_FALSE(band.Face()->IsExotic()) << capture.err;
    ASSERT_EQ(band.loop1->GetNbEdges(), 4);
    EXPECT_EQ(band.loop1->GetMED_ind(3), Band::Of(top));
    EXPECT_EQ(band.loop1->GetMEDside_ind(3), -1);
    EXPECT_TRUE(band.loop1->IsLoopTrigoOnSurfacePublic());
  }
  for (int exoticLoops = 0; exoticLoops <= 1; ++exoticLoops) {
    // Both circles walked against the band: the merged loop comes out clockwise and is
    // reversed as a whole (the pairs swapped too when exotic loops are counted).
    SCOPED_TRACE(exoticLoops ? "both reversed, exotic loops" : "both reversed");
    Band band;
    KelMMMEdge* bottom = band.Circle(0, -1);
    KelMMMEdge* top = band.Circle(1, 1);
    band.Made();
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    KelM2TuvVars::KelM2TuvExoticLoops = exoticLoops;
    ASSERT_EQ(band.Run(5, 5), "") << band.text;
    EXPECT_FALSE(band.Face()->IsExotic()) << capture.err;
    KelM2TuvUGData* ug = band.UG();
    ASSERT_NE(ug, nullptr);
    ASSERT_EQ(band.loop1->GetNbEdges(), 4);
    const struct {
      KelM2TuvEdge* edge;
      short side;
    } expected[] = {{ug->GetUGEdge1(), 1}, {Band::Of(top), -1}, {ug->GetUGEdge2(), 1}, {Band::Of(bottom), 1}};
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(band.loop1->GetMED_ind(i), expected[i - 1].edge) << i;
      EXPECT_EQ(band.loop1->GetMEDside_ind(i), expected[i - 1].side) << i;
    }
    EXPECT_TRUE(band.loop1->IsLoopTrigoOnSurfacePublic());
    bool closed = false;
    EXPECT_EQ(Chain(band.loop1, closed).size(), 4u);
    EXPECT_TRUE(closed);
  }
  {
    SCOPED_TRACE("three arcs");
    Band band;
    KelMMMEdge* arcs[3] = {band.Arc(0, 2 * KelPI / 3, 4 * KelPI / 3), band.Arc(0, 4 * KelPI / 3, 2 * KelPI),
                           band.Arc(0, 0, 2 * KelPI / 3)};
    band.Loop({{arcs[0], 1}, {arcs[1], 1}, {arcs[2], 1}});
    band.Circle(1, -1);
    band.Made();
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    ASSERT_EQ(band.Run(5, 5), "") << band.text;
    EXPECT_FALSE(band.Face()->IsExotic()) << capture.err;
    ASSERT_EQ(band.loop1->GetNbEdges(), 6);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(band.loop1->GetMED_ind(i), Band::Of(arcs[(i + 1) % 3])) << i;
    bool closed = false;
    EXPECT_EQ(Chain(band.loop1, closed).size(), 6u);
    EXPECT_TRUE(closed);
  }
}

}  // namespace

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The band on a grid of two pieces: along V ([0, 1] and [1, 2], the seam side split between
// two patches) or along U ([0, pi] and [pi, 2 pi]).
struct PiecedBand : KelM2TuvMFaceBench {
  KelSurface* pieces[2];
  explicit PiecedBand(bool alongV) {
    const KelSurLimits first = alongV ? KelSurLimits(0, 2 * KelPI, 0, 1) : KelSurLimits(0, KelPI, 0, 1);
    const KelSurLimits second = alongV ? KelSurLimits(0, 2 * KelPI, 1, 2) : KelSurLimits(KelPI, 2 * KelPI, 0, 1);
    KelListPtrKelSurface list;
    for (const KelSurLimits* limits : {&first, &second}) {
      list.Append(factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, limits));
      pieces[list.Size() - 1] = list[list.Size()];
    }
    SetSurfaces(list, alongV ? 1 : 2, alongV ? 2 : 1);
  }
  KelPCurve* Line(int piece, KelSurParam a, KelSurParam b) { return factory->CreatePLine(pieces[piece], a, b); }
};

// Failures before the loops merge leave each loop whole: the face goes on as an exotic face.
TEST(KelM2TuvUGData, AConversionRefusedBeforeTheMergeLeavesTwoLoopsAndAnExoticFace) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  struct Case {
    const char* name;
    bool alongV;
    int exoticLoops;
    const char* message;  // on the error channel, or on the host output when printed
    bool printed;
  };
  const Case cases[] = {
      // The bottom circle starts at pi / 2, inside its patch: its list of v-edges does not
      // start at the seam crossing.
      {"one closed edge starting away from the seam", false, 0,
       "KelM2TuvUGData::ConvertUGLoopsOnSpec : sync_KO : error", false},
      {"seam split between two patches", true, 0, "KelM2TuvUGGeomData::CreateUGPLine : several surfaces NYI.", false},
      {"seam split, one patch asked for", true, 1, "KelM2TuvUGData::AllocAndSetUGGeomData: PP not on same patch", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PiecedBand band(c.alongV);
    if (c.alongV) {
      band.Loop({{band.Edge(band.Line(0, {0, 0}, {2 * KelPI, 0})), 1}});
      band.Loop({{band.Edge(band.Line(1, {0, 2}, {2 * KelPI, 2})), -1}});
    } else {
      band.Loop({{band.Edge({band.Line(0, {KelPI / 2, 0}, {KelPI, 0}), band.Line(1, {KelPI, 0}, {2 * KelPI, 0}),
                             band.Line(0, {0, 0}, {KelPI / 2, 0})}),
                  1}});
      band.Loop({{band.Edge({band.Line(0, {0, 1}, {KelPI, 1}), band.Line(1, {KelPI, 1}, {2 * KelPI, 1})}), -1}});
    }
    ASSERT_EQ(band.Run(0, 4), "");
    KelM2TuvLoop* loops[2] = {band.LoopOf(1), band.LoopOf(2)};
    KelM2TuvEdge* edges[2] = {loops[0]->GetMED_ind(1), loops[1]->GetMED_ind(1)};
    KelM2TuvVars::KelM2TuvExoticManager = 1;
    KelM2TuvVars::KelM2TuvExoticLoops = c.exoticLoops;
    capture.Clear();
    testing::internal::CaptureStdout();
    const std::string run = band.Run(5, 5);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(run, "") << band.text;
    EXPECT_TRUE(Has(c.printed ? printed : capture.err, c.message)) << capture.err << printed;
    EXPECT_TRUE(band.Face()->IsExotic());
    ASSERT_EQ(band.Face()->GetNbLoop(), 2);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(band.LoopOf(k + 1), loops[k]);
      ASSERT_EQ(loops[k]->GetNbEdges(), 1);
      EXPECT_EQ(loops[k]->GetMED_ind(1), edges[k]);
      EXPECT_EQ(edges[k]->GetNbIncidentLoop(), 1);
    }
  }
}

// Two p-lines that are not the two sides of one seam are refused and leave the factory as it was.
TEST(KelM2TuvUGData, PLinesThatAreNotBothSidesOfTheSeamAreRemoved) {
  KelM2TuvTraceCapture capture;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvPatch* patch = band.Face()->GetM2TuvSurface()->GetPatchService()->GetPatchFromIndex(0);
  const struct {
    const char* name;
    KelSurParam start1, end1, start2, end2;  // the pairs of the two loops
    const char* message;
  } cases[] = {
      // Loop 1's start and loop 2's end make p-line 1, loop 2's start and loop 1's end p-line 2.
      {"one along U, one along V", {0, 0}, {2, 1}, {1, 1}, {0, 1}, "plines_not_isoparametric : error"},
      {"two lines along V apart", {0, 0}, {1, 0}, {1, 1}, {0, 1}, "plines_not_confused : error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvUGData ug(band.Face());
    ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
    KelM2TuvExtremityPair pair1(band.loop1), pair2(band.loop2);
    pair1.SetPatchParams(KelM2TuvPatchParam(patch, c.start1), KelM2TuvPatchParam(patch, c.end1));
    pair2.SetPatchParams(KelM2TuvPatchParam(patch, c.start2), KelM2TuvPatchParam(patch, c.end2));
    ASSERT_TRUE(ug.AllocAndSetUGGeomData(pair1, pair2));
    const int objects = band.factory->GetObjectCount();
    capture.Clear();
    EXPECT_FALSE(ug.CreateUGPLinesBetweenUGLoops());
    EXPECT_TRUE(Has(capture.err, std::string("KelM2TuvUGData::CheckUGPLines ") + c.message)) << capture.err;
    EXPECT_EQ(band.factory->GetObjectCount(), objects);
    EXPECT_EQ(ug.GetGeomData1()->GetPLine(), nullptr);
    EXPECT_EQ(ug.GetGeomData2()->GetPLine(), nullptr);
    EXPECT_FALSE(ug.CreateUGEdgesFromUGPlines());
  }
}

// Two equal parameters make no p-line: the geometric data say so from the start.
TEST(KelM2TuvUGData, GeometricDataOfOnePointAreDegenerated) {
  KelM2TuvTraceCapture capture;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvPatch* patch = band.Face()->GetM2TuvSurface()->GetPatchService()->GetPatchFromIndex(0);
  for (const KelSurParam& other : {KelSurParam(KelPI, 0.5), KelSurParam(0, 0)}) {
    KelM2TuvExtremityPair pair(band.loop1);
    pair.SetPatchParams(KelM2TuvPatchParam(patch, {0, 0}), KelM2TuvPatchParam(patch, other));
    KelM2TuvUGGeomData data(band.Face(), pair, 1);
    const bool degenerated = other.GetParamU() == 0;
    EXPECT_EQ(data.IsDegenerated(), degenerated);
    EXPECT_EQ(data.CreateUGPLine(band.factory), !degenerated);
    EXPECT_FALSE(data.CreateUGPLine(nullptr));
  }
  EXPECT_TRUE(Has(capture.out, "KelM2TuvUGGeomData::CreateUGPLine : sp degenerated.")) << capture.out;
}

// A new edge whose ends meet neither way the loops it should join is refused before loop 1
// receives anything.
TEST(KelM2TuvUGData, ANewEdgeThatJoinsNothingStopsTheInsertionBeforeAnyEdgeIsAdded) {
  KelM2TuvTraceCapture capture;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvUGData ug(band.Face());
  ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
  ASSERT_TRUE(ug.ConvertUGLoopsOnSpec());
  ASSERT_TRUE(ug.CreateUGPLinesBetweenUGLoops());
  ASSERT_TRUE(ug.CreateUGEdgesFromUGPlines());
  short side = 0;
  ASSERT_TRUE(ug.ComputeUGEdgeSide(ug.GetUGEdge1(), ug.GetGeomData1(), side));
  EXPECT_EQ(side, -1);
  // Geometric data 1 now names loop 1 at both ends: ugedge 1 leaves the bottom circle for the top.
  KelM2TuvEdge* bottom = band.loop1->GetMED_ind(1);
  ug.GetGeomData1()->GetPair()->SetEdges(bottom, bottom);
  ug.GetGeomData1()->GetPair()->SetLoops(band.loop1, band.loop1);
  EXPECT_FALSE(ug.ComputeUGEdgeSide(ug.GetUGEdge1(), ug.GetGeomData1(), side));
  EXPECT_FALSE(ug.InsertUGEdgesInFace());
  EXPECT_EQ(band.loop1->GetNbEdges(), 1);
  EXPECT_EQ(band.loop2->GetNbEdges(), 1);
  EXPECT_EQ(band.Face()->GetNbLoop(), 2);
}

// Once loop 1 holds the new edges, a failure cannot leave the face half converted: the face
// fails, naming the step.
TEST(KelM2TuvUGData, AFailureAfterTheLoopsBeganToMergeFailsTheFace) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  band.Circle(0, 1);
  KelMMMEdge* top = band.Circle(1, -1);
  band.Made();
  // The top circle's v-edge no longer closes its own chain: nothing is there to unlink.
  KelM2TuvVEdge* v = static_cast<KelM2TuvVEdge*>((*Band::Of(top)->GetVEdges())[1]);
  v->ResetChainPrev(band.Face());
  v->ResetChainNext(band.Face());
  KelM2TuvVars::KelM2TuvExoticManager = 1;
  capture.Clear();
  EXPECT_EQ(band.Run(5, 5), "InvalidDomainERR_410 at level 5");
  EXPECT_TRUE(Has(capture.err, "KelM2TuvUGData::RelinkUG_all_VED_failed : error")) << capture.err;
  EXPECT_TRUE(Has(capture.err, "KelM2TuvUGData::Run : RelinkUG_all_VED failed after the loops began to merge"))
      << capture.err;
}

// A record without face meets its null check as a host error, never the end of the process.
TEST(KelM2TuvUGData, ARecordWithoutFaceFailsWithAHostError) {
  KelM2TuvUGData ug(nullptr);
  KelError* error = GevTkCompatCtx([&] { ug.Run(); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_FALSE(ug.MergeUGEdgesOnSeam());
}

// The steps trace their frames with the trace flag: "name {", then "name }", what they worked
// on and whether it went.
TEST(KelM2TuvUGData, EveryStepFramesItsTrace) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvVars::KelM2TuvTracesActive = 100;
  KelM2TuvUGData ug(band.Face());
  ASSERT_TRUE(KelM2TuvExoticManager::FindExoticUGTopology(band.Face(), ug));
  capture.Clear();
  ASSERT_TRUE(ug.Run());
  for (const char* step : {"ConvertUGLoopsOnSpec", "GetUGLoopCrossingSeamExtremities", "SyncExtWithUGLoopOrientedExt",
                           "CheckUGLoopsOrient", "AllocAndSetUGGeomData", "CreateUGPLinesBetweenUGLoops",
                           "CheckUGPLines", "CreateUGEdgesFromUGPlines", "InsertUGEdgesInFace", "RelinkUG_all_VED",
                           "UGData_CheckLOO"}) {
    const std::string name = std::string("KelM2TuvUGData::") + step;
    EXPECT_TRUE(Has(capture.out, name + " {\n")) << step;
    EXPECT_TRUE(Has(capture.out, name + " } ")) << step;
  }
  EXPECT_TRUE(Has(capture.out, "__OK\n"));
  EXPECT_FALSE(Has(capture.out, "__KO\n"));
  EXPECT_TRUE(Has(capture.out, "KelM2TuvUGData::InsertUGEdgesInFace,IsLoopTrigoOnSurface {"));
  EXPECT_TRUE(Has(capture.out, "KelM2TuvUGData::InsertUGEdgesInFace suppress "));
  EXPECT_TRUE(Has(capture.out, "(list) \t"));
}

// The caller may delete the merged loop's M loop before the face: the record forgets it.
TEST(KelM2TuvUGData, TheMergedLoopDeletedBeforeItsFaceIsForgotten) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvVars::KelM2TuvExoticManager = 1;
  ASSERT_EQ(band.Run(5, 5), "");
  ASSERT_NE(band.UG(), nullptr);
  ASSERT_EQ(band.UG()->GetUGLoop1(), band.loop1);
  band.loops[0].reset();
  EXPECT_EQ(band.UG()->GetUGLoop1(), nullptr);
  EXPECT_EQ(band.Face()->GetNbLoop(), 0);
}

// A record holding edges it does not own, to reach the seam merge with edges that no band of
// one patch can give.
struct UGWithEdges : KelM2TuvUGData {
  UGWithEdges(KelM2TuvFace* face, KelM2TuvEdge* edge1, KelM2TuvEdge* edge2) : KelM2TuvUGData(face) {
    _ugEdge1 = edge1;
    _ugEdge2 = edge2;
  }
  ~UGWithEdges() override { _ugEdge1 = _ugEdge2 = nullptr; }
};

// The seam merge takes two new edges of one v-edge each: a seam crossing two patches is not
// merged, nor is a band missing one of them.
TEST(KelM2TuvUGData, TheSeamMergeRefusesWhatItCannotMerge) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVEdgeBench bench;
  KelM2TuvFace* face = bench.Face();
  KelM2TuvEdge* two1 = bench.Edge({{0, 0}, {0, 0.5}, {0, 1}});
  KelM2TuvEdge* two2 = bench.Edge({{0, 1}, {0, 0.5}, {0, 0}});
  KelM2TuvEdge* one = bench.Edge({{0, 0}, {0, 1}});
  const struct {
    const char* name;
    KelM2TuvEdge *edge1, *edge2;
    bool several;
  } cases[] = {
      {"a seam crossing two patches", two1, two2, true},
      {"one v-edge against two", one, two2, true},
      {"no second edge", one, nullptr, false},
      {"no edge at all", nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UGWithEdges ug(face, c.edge1, c.edge2);
    capture.Clear();
    EXPECT_FALSE(ug.MergeUGEdgesOnSeam());
    EXPECT_EQ(Has(capture.err, "KelM2TuvUGGeomData::MergeUGEdgesOnSeam : several vedges to merge NYI\n"), c.several)
        << capture.err;
  }
}

}  // namespace

namespace {

// At the end of its migration a face converted as a UG band only merges its two seam edges:
// no search of confused v-edges, no cut. Before its host cells exist that merge answers false:
// the error trace says so and the face goes on, its two seam edges apart.
TEST(KelM2TuvUGData, AUGFaceOnlyMergesItsSeamEdgesAndAFalseAnswerIsTraced) {
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  Band band;
  band.Circle(0, 1);
  band.Circle(1, -1);
  band.Made();
  KelM2TuvVars::KelM2TuvExoticManager = 1;
  ASSERT_EQ(band.Run(5, 5), "") << band.text;
  ASSERT_NE(band.UG(), nullptr);
  capture.Clear();
  KelError* error = GevTkCompatCtx([&] { band.Face()->MFSearchForConfusedVEdges(nullptr, nullptr); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  EXPECT_TRUE(band.Face()->IsStillOK());
  EXPECT_TRUE(Has(capture.err, "::MFSearchForConfusedVEdges : error : MergeUGEdgesOnSeam failed")) << capture.err;
  EXPECT_FALSE(Has(capture.err, "SplitClosedFace")) << capture.err;
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelGeoFactory.h"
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
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvUGData.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

namespace {

// The band 0 <= v <= 1 of the unit cylinder about Z (U the angle from X, V the height), one
// face made through the M-model library; each loop is added by the case.
struct Band : KelM2TuvMFaceBench {
  KelSurface* cylinder;
  Band() {
    const KelSurLimits limits(0, 2 * KelPI, 0, 1);
    cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
    SetSurface(cylinder);
  }
  // An arc of the circle at height v, from angle a to angle b.
  KelMMMEdge* Arc(double v, double a, double b) { return Edge(factory->CreatePLine(cylinder, {a, v}, {b, v})); }
  // The circle at height v once round from the seam, forward or backward in its loop.
  KelMMMEdge* Circle(double v, short side) {
    KelMMMEdge* edge = Arc(v, 0, 2 * KelPI);
    Loop({{edge, side}});
    return edge;
  }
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

// The switches of the cases come back to their defaults.
struct Switches {
  ~Switches() {
    KelM2TuvVars::KelM2TuvExoticManager = 0;
    KelM2TuvVars::KelM2TuvExoticLoops = 0;
    KelM2TuvVars::KelM2TuvTracesActive = 0;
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
  Switches switches;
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
  Switches switches;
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
  Switches switches;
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

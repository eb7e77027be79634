#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KelBasicCurve.h"
#include "KelGeoFactory.h"
#include "KelM2TuvChildRun.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvMFaceBench.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVertex.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

namespace {

enum Support { Cylinder, Sphere, Extrusion, Plane };

// A one-patch face on the support with one loop of one p-line across it, through its patch
// level.
struct SupportFace : KelM2TuvMFaceBench {
  explicit SupportFace(Support support) {
    KelSurface* s = nullptr;
    KelSurParam a{0, 0}, b{1, 0};
    switch (support) {
      case Cylinder: {
        const KelSurLimits limits(0, 2 * KelPI, 0, 1);
        s = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
        b = {2 * KelPI, 0};
        break;
      }
      case Sphere: {
        const KelSurLimits limits(0, 2 * KelPI, -KelPI / 2, KelPI / 2);
        s = factory->CreateSphere({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
        b = {2 * KelPI, 0};
        break;
      }
      case Extrusion: {
        // Half a circle swept along Z: open in both directions.
        KelCurve* arc = factory->CreateCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, KelPI);
        const KelSurLimits limits(0, KelPI, 0, 1);
        s = factory->CreateExtrusionSurface(arc, {0, 0, 1}, &limits);
        b = {KelPI, 0};
        break;
      }
      case Plane: {
        const KelSurLimits limits(0, 1, 0, 1);
        s = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
        break;
      }
    }
    SetSurface(s);
    Loop({factory->CreatePLine(s, a, b)});
    EXPECT_EQ(Run(0, 1), "");
  }
};

// The candidates: a closed surface all of cylinders under both rules (the newer only in a
// non-manifold mode); on an open single patch, under the older rule only, a face with
// duplicated edges on a surface of extrusion, unless the older fix is switched off.
TEST(KelM2TuvFaceNonManifold, WhichFacesAreCandidates) {
  const bool fixOff = std::getenv("KelM2Tuv_IR777053Fix_Inactive") != nullptr;
  KelM2TuvTraceCapture capture;
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::KelM2TuvTracesActive = 20;
  struct Case {
    Support support;
    bool duplicated;
    int newer, newerWithoutMode, older;
    const char* reason;
  };
  const Case cases[] = {
      {Cylinder, false, 1, 0, 1, nullptr},
      {Sphere, false, 0, 0, 0, "(! all_csu_cylinder)"},
      {Extrusion, true, 0, 0, fixOff ? 0 : 1, fixOff ? "(! msu_closed_UorV)" : nullptr},
      {Extrusion, false, 0, 0, 0, "(! msu_closed_UorV)"},
      {Plane, true, 0, 0, 0, fixOff ? "(! msu_closed_UorV)" : "(! all_csu_cylinder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.support) + (c.duplicated ? " duplicated" : ""));
    SupportFace face(c.support);
    face.Face()->SetDupMEDstatus(c.duplicated ? 1 : 0);
    KelM2TuvVars::KelM2TuvNONMAN = 1;
    EXPECT_EQ(face.Face()->MFA_Is_Candidate_NONMAN_NEW(), c.newer);
    KelM2TuvVars::KelM2TuvNONMAN = 0;
    capture.Clear();
    EXPECT_EQ(face.Face()->MFA_Is_Candidate_NONMAN_NEW(), c.newerWithoutMode);
    EXPECT_TRUE(Has(capture.out, "::MFA_Is_Candidate_NONMAN : 0 : not_KelM2TuvNONMAN_mode")) << capture.out;
    capture.Clear();
    EXPECT_EQ(face.Face()->MFA_Is_Candidate_NONMAN_OLD(), c.older);
    const std::string line = c.reason ? std::string("::MFA_Is_Candidate_NONMAN : 0 : ") + c.reason
                                      : std::string("::MFA_Is_Candidate_NONMAN : 1\n");
    EXPECT_TRUE(Has(capture.out, line)) << capture.out;
  }
  KelM2TuvVars::KelM2TuvTracesActive = 1;
  if (!fixOff) {
    EXPECT_TRUE(KelM2TuvRunThisTestWith("KelM2Tuv_IR777053Fix_Inactive=1"));
  }
}

// Outside a non-manifold mode the newer processing looks at no loop.
TEST(KelM2TuvFaceNonManifold, WithoutTheModeTheNewerProcessingDoesNothing) {
  KelM2TuvSwitchSnapshot switches;
  SupportFace face(Cylinder);
  KelM2TuvVars::KelM2TuvNONMAN = 0;
  EXPECT_EQ(face.Face()->MFA_Process_NONMAN_NEW(), 1);
  EXPECT_EQ(face.LoopOf(1)->Get_NM_STATUS(), LOO_NM_STATUS_UNK);
  KelM2TuvFace alone(nullptr, nullptr, 7);
  KelM2TuvVars::KelM2TuvNONMAN = 2;
  EXPECT_EQ(alone.MFA_Process_NONMAN_NEW(), 0);
}

// A loop of open edges has no closed edge to split.
TEST(KelM2TuvFaceNonManifold, ALoopOfOpenEdgesHasNothingToSplit) {
  KelM2TuvMFaceBench bench;
  const KelSurLimits limits(0, 1, 0, 1);
  KelSurface* s = bench.factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &limits);
  bench.SetSurface(s);
  bench.Loop({bench.factory->CreatePLine(s, {0, 0}, {1, 0}), bench.factory->CreatePLine(s, {1, 0}, {1, 1}),
              bench.factory->CreatePLine(s, {1, 1}, {0, 0})});
  ASSERT_EQ(bench.Run(0, 3), "");
  KelM2TuvLoop* loop = bench.LoopOf(1);
  std::vector<const KelM2TuvEdge*> before;
  for (int e = 1; e <= loop->GetNbEdges(); ++e) before.push_back(loop->GetMED_ind(e));
  EXPECT_EQ(bench.Face()->Split_and_Update_LOO_MEDs_NEW(loop, 0, "test"), 1);
  ASSERT_EQ(loop->GetNbEdges(), 3);
  for (int e = 1; e <= 3; ++e) EXPECT_EQ(loop->GetMED_ind(e), before[static_cast<size_t>(e - 1)]);
  EXPECT_EQ(bench.Face()->Split_and_Update_LOO_MEDs_NEW(nullptr, 0, "test"), 0);
}

}  // namespace

namespace {

// In a mode other than 2 the newer processing only evaluates the candidates: a loop of six
// edges is one, a loop of one edge is not, and the loops keep their edges.
TEST(KelM2TuvFaceNonManifold, ModeThreeOnlyCountsTheCandidates) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvMFaceBench bench;
  const KelSurLimits limits(0, 2 * KelPI, 0, 1);
  KelSurface* s = bench.factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &limits);
  bench.SetSurface(s);
  const KelSurParam corners[6] = {{1, 0.2}, {2, 0.2}, {3, 0.2}, {3, 0.8}, {2, 0.8}, {1, 0.8}};
  std::vector<KelPCurve*> six;
  for (int k = 0; k < 6; ++k) six.push_back(bench.factory->CreatePLine(s, corners[k], corners[(k + 1) % 6]));
  bench.Loop(six);
  bench.Loop({bench.factory->CreatePLine(s, {0, 0.9}, {2 * KelPI, 0.9})});
  ASSERT_EQ(bench.Run(0, 3), "");
  KelM2TuvVars::KelM2TuvNONMAN = 3;
  EXPECT_EQ(bench.Face()->MFA_Is_Candidate_NONMAN_NEW(), 1);
  EXPECT_EQ(bench.Face()->MFA_Process_NONMAN_NEW(), 1);
  EXPECT_EQ(bench.LoopOf(1)->Get_NM_STATUS(), LOO_NM_STATUS_CAN);
  EXPECT_EQ(bench.LoopOf(2)->Get_NM_STATUS(), LOO_NM_STATUS_NOT);
  EXPECT_EQ(bench.Face()->GetNbLoop(), 2);
  EXPECT_EQ(bench.LoopOf(1)->GetNbEdges(), 6);
  EXPECT_EQ(bench.LoopOf(2)->GetNbEdges(), 1);
}

}  // namespace

namespace {

// A loop of a face of the plane z = 0: MEDs from (3, 3) to (2, 2) to (0, 0), a closed MED of
// three v-edges round the triangle (0, 0), (1, 0), (0, 1) taken backwards, and (0, 0) back to
// (3, 3); placed before or after it, a closed MED of three v-edges round (5, 5), (6, 5),
// (5, 6) that holds a host vertex, so that its split is refused, or none. The newer road of the
// closed-edge split ("KelM2TuvNONMAN" at 2) runs on it.
struct TwoClosedMEDs {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* closed = b.Edge({{0, 0}, {1, 0}, {0, 1}, {0, 0}});
  KelM2TuvEdge* stuck = b.Edge({{5, 5}, {6, 5}, {5, 6}, {5, 5}});
  KelM2TuvVertex vertex{b.engine, nullptr, 0};
  enum Refused { None, First, Last };
  explicit TwoClosedMEDs(Refused refused) {
    KelM2TuvVars::KelM2TuvNONMAN = 2;
    stuck->SetVertices(&vertex, nullptr);
    if (refused == First) loop->AddEdge(stuck, 1);
    loop->AddEdge(b.Edge({{3, 3}, {2, 2}}), 1);
    loop->AddEdge(b.Edge({{2, 2}, {0, 0}}), 1);
    loop->AddEdge(closed, -1);
    loop->AddEdge(b.Edge({{0, 0}, {3, 3}}), 1);
    if (refused == Last) loop->AddEdge(stuck, 1);
    KelM2TuvVEdgeBench::LinkAlong(closed, face);
  }
  int Split() { return face->Split_and_Update_LOO_MEDs_NEW(loop, 0, "::L4MakeLoopsOnSpec"); }
};

}  // namespace

// A candidate whose split is refused fails the step, but every MED split before or after it
// stands in its loop as its children, with its side: none is left without its v-edges.
TEST(KelM2TuvFaceNonManifold, AFailedSplitLeavesEveryOtherSplitMEDReplacedInItsLoop) {
  KelM2TuvTraceCapture capture;
  for (bool stuckFirst : {false, true}) {
    SCOPED_TRACE(stuckFirst ? "refused split first" : "refused split last");
    TwoClosedMEDs t(stuckFirst ? TwoClosedMEDs::First : TwoClosedMEDs::Last);
    EXPECT_EQ(t.Split(), 0);
    ASSERT_TRUE(t.closed->HasSplitHistory());
    EXPECT_EQ(t.loop->Contains_med(t.closed), 0);
    ASSERT_EQ(t.loop->GetNbEdges(), 7);
    const KelM2TuvObjects* children = t.closed->GetChildrenSplit();
    ASSERT_EQ(children->Size(), 3);
    for (int k = 1; k <= 3; ++k) {
      const int at = t.loop->Contains_med(static_cast<KelM2TuvEdge*>((*children)[k]));
      ASSERT_NE(at, 0) << k;
      EXPECT_EQ(t.loop->GetMEDside_ind(at), -1) << k;
    }
    EXPECT_FALSE(t.stuck->HasSplitHistory());
    EXPECT_EQ(t.stuck->GetVEdgesSize(), 3);
    EXPECT_NE(t.loop->Contains_med(t.stuck), 0);
    for (int i = 1; i <= t.loop->GetNbEdges(); ++i) EXPECT_GT(t.loop->GetMED_ind(i)->GetVEdgesSize(), 0) << i;
  }
  EXPECT_TRUE(Has(capture.err, " ::SplitClosedEdges  : error\n")) << capture.err;
}

// A split MED whose loop list names a loop that does not hold it: the loop that holds it
// keeps it, without v-edges, and the face cannot be made from it.
TEST(KelM2TuvFaceNonManifold, ALoopNotTakingTheChildrenOfASplitMEDFailsTheFace) {
  KelM2TuvTraceCapture capture;
  TwoClosedMEDs t(TwoClosedMEDs::None);
  KelM2TuvLoop* stranger = t.b.Loop(t.b.Face());
  t.closed->SetIncidentLoop(1, stranger);
  EXPECT_EQ(ThrownKey([&] { t.Split(); }), "InvalidDomainERR_410");
  EXPECT_TRUE(t.closed->HasSplitHistory());
  EXPECT_TRUE(Has(capture.err, "::Split_and_Update_LOO_MEDs : Update_Splitted_MEDs : error\n")) << capture.err;
}

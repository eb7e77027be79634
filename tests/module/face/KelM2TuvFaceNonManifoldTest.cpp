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
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelPLine.h"
#include "KelSurLimits.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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

struct NonManifoldSwitch {
  ~NonManifoldSwitch() { KelM2TuvVars::KelM2TuvNONMAN = 0; }
};

// The candidates: a closed surface all of cylinders under both rules (the newer only in a
// non-manifold mode); on an open single patch, under the older rule only, a face with
// duplicated edges on a surface of extrusion, unless the older fix is switched off.
TEST(KelM2TuvFaceNonManifold, WhichFacesAreCandidates) {
  const bool fixOff = std::getenv("KelM2Tuv_IR777053Fix_Inactive") != nullptr;
  KelM2TuvTraceCapture capture;
  NonManifoldSwitch restore;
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
  NonManifoldSwitch restore;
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
  NonManifoldSwitch restore;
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

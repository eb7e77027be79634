#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelDistanceMinPtSur.h"
#include "KelError.h"
#include "KelGeoOpFaultInjection.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFlatPatchGrid.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMMMPCurve.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An M p-curve made through the M-model library on the flat 2 x 4 grid, as a face's: its
// implementation object converts it once and corrects that list. The engine's point and
// curve tolerances are those of the simplification's own tests.
struct Corrected {
  KelM2TuvFlatPatchGrid grid{2, 4};
  KelM2TuvEngine engine;
  KelMMMPCurve mpcurve{nullptr, 11};
  KelM2TuvPCurve pcurve{&engine, &mpcurve, 0};
  KelListPtrKelPCurve built;

  explicit Corrected(double tolPoint = 1e-3) : engine(grid.factory, tolPoint, 0.1) {}

  void Add(KelPCurve* p) {
    mpcurve.AddPCurve(p);
    built.Append(p);
  }
  // Four pieces of length 0.5 zigzagging 0.0004 off the boundary u = 1 between rows 0 and 1:
  // their junctions meet within the point tolerance.
  static constexpr double Off = 0.0004;
  void Zigzag(bool withZ = false) {
    Add(grid.Line(0, 0, 1 - Off, 0.0, 1 - Off, 0.5));
    if (withZ) Add(grid.Line(0, 0, 1 - Off, 0.5, 1 - Off, 0.2));
    Add(grid.Line(1, 0, 1 + Off, 0.5, 1 + Off, 1.0));
    Add(grid.Line(0, 1, 1 - Off, 1.0, 1 - Off, 1.5));
    Add(grid.Line(1, 1, 1 + Off, 1.5, 1 + Off, 2.0));
  }
  // The zigzag whose first piece turns back to v = 0.2 before the chain goes on from v = 0.5.
  void ZThenZigzag() { Zigzag(true); }
  void Convert(bool withFace = true) {
    if (withFace) pcurve.SetM2TuvFace(&grid.face);
    KelListPtrKelPCurve list;
    int orientation = 0;
    pcurve.MakeC2(list, orientation);
  }
  // The public correction: the list handed back and the error raised, if any.
  KelError* Correct(KelListPtrKelPCurve& out, int& orientation, KelM2TuvEdge* edge = nullptr) {
    return GevTkCompatCtx([&] { pcurve.CorrectTuvGeometryMPC(out, orientation, edge); });
  }
};

int CountOf(const KelM2TuvObjectAnalyserCollector* collector, int status) {
  KelM2TuvObjects selected;
  if (collector) collector->Select(selected, status);
  return selected.Size();
}

}  // namespace

// A lone p-curve goes through the Z-edge repair only: the distribution stage has nothing to
// simplify.
TEST(KelM2TuvPCurveCorrect, OnePCurveRunsTheZEdgeRepairAndNoDistribution) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 10;  // method traces
  KelM2TuvVars::KelM2TuvEdgeSimplif = 2;
  Corrected c;
  c.Add(c.grid.Line(0, 0, 0.5, 0.0, 0.5, 1.0));
  c.Convert();
  KelListPtrKelPCurve out;
  int orientation = 0;
  ASSERT_EQ(c.Correct(out, orientation), nullptr);
  ASSERT_EQ(out.Size(), 1);
  EXPECT_EQ(out[1], c.built[1]);
  EXPECT_EQ(orientation, 1);
  EXPECT_TRUE(Has(capture.out, "::CorrectTuvZEdge : npc1/npc2 = 1/1")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "::CorrectTuvPCurveDistribution : npc1/npc2 = 1/1")) << capture.out;
  EXPECT_FALSE(Has(capture.out, "ApplyEdgeSimplif")) << capture.out;
  EXPECT_TRUE(Has(capture.out, "::CorrectTuvGeometryMPC : npc1/npc2 = 1/1\n")) << capture.out;
}

// The back leg of the Z goes; then the zigzag along the boundary becomes two p-lines on row 0.
TEST(KelM2TuvPCurveCorrect, AZIsRepairedThenTheZigzagSimplified) {
  KelM2TuvVars::KelM2TuvEdgeSimplif = 2;
  Corrected c;
  c.ZThenZigzag();
  c.Convert();
  KelListPtrKelPCurve out;
  int orientation = 0;
  ASSERT_EQ(c.Correct(out, orientation), nullptr);
  ASSERT_EQ(out.Size(), 2);
  EXPECT_EQ(orientation, 1);
  // No p-curve of the input is kept: the Z-edge repair made copies, the simplification lines.
  for (int i = 1; i <= out.Size(); ++i) EXPECT_EQ(c.built.Locate(out[i]), 0) << i;
}

// A p-curve shorter than the factory's resolution leaves the M p-curve without any: the edge
// is marked.
TEST(KelM2TuvPCurveCorrect, NothingLeftMarksTheEdge) {
  Corrected c(1e-4);
  c.Add(c.grid.Line(0, 0, 0.5, 0.5, 0.5, 0.5004));
  c.Convert();
  KelM2TuvEdge edge(&c.engine, nullptr, 0);
  KelListPtrKelPCurve out;
  int orientation = 0;
  ASSERT_EQ(c.Correct(out, orientation, &edge), nullptr);
  EXPECT_EQ(out.Size(), 0);
  EXPECT_EQ(edge.GetEdgeInvalidType(), KelM2TuvEdgeInvalidNoPCurveLeft);
}

TEST(KelM2TuvPCurveCorrect, TheSimplificationSwitchAndTheOnSpecModeDecide) {
  const struct {
    int value;
    bool onSpec, simplified;
    const char* decision;
  } cases[] = {
      {0, false, false, " : forbid KelM2TuvEdgeSimplif"},
      {0, true, false, " : forbid KelM2TuvEdgeSimplif"},
      {1, false, false, " : specKO : SANS_usage_de_KelM2TuvEdgeSimplif"},
      {1, true, true, " : specOK : AVEC_usage_de_KelM2TuvEdgeSimplif"},
      {2, false, true, " : FORCE_usage_de_KelM2TuvEdgeSimplif"},
      {2, true, true, " : FORCE_usage_de_KelM2TuvEdgeSimplif"},
      {7, false, false, " : error : KelM2TuvEdgeSimplif_valeur_invalide"},
      {7, true, false, " : error : KelM2TuvEdgeSimplif_valeur_invalide"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.value) + (k.onSpec ? " in the on-spec mode" : ""));
    KelM2TuvTraceCapture capture;
    KelM2TuvVars::KelM2TuvTracesActive = 2;
    KelM2TuvVars::KelM2TuvEdgeSimplif = k.value;
    Corrected c;
    c.engine.SetOnSpecMPC(k.onSpec ? 1 : 0);
    c.Zigzag();
    c.Convert();
    KelListPtrKelPCurve out;
    int orientation = 0;
    ASSERT_EQ(c.Correct(out, orientation), nullptr);
    EXPECT_EQ(out.Size(), k.simplified ? 2 : 4);
    const std::string line = std::string("KelM2TuvPCurve::CorrectTuvPCurveDistribution : IsOnSpec=") +
                             (k.onSpec ? "1" : "0") + " (mask) KelM2TuvEdgeSimplif=" + std::to_string(k.value) +
                             k.decision + " : ApplyEdgeSimplif = " + (k.simplified ? "1" : "0") + "\n";
    EXPECT_TRUE(Has(capture.out, line)) << capture.out;
  }
}

// Without its face the p-curve cannot be simplified: said on the error channel, list kept.
TEST(KelM2TuvPCurveCorrect, WithoutFaceTheDistributionIsDiscarded) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvEdgeSimplif = 2;
  Corrected c;
  c.Zigzag();
  c.Convert(false);
  KelListPtrKelPCurve out;
  int orientation = 0;
  ASSERT_EQ(c.Correct(out, orientation), nullptr);
  EXPECT_EQ(out.Size(), 4);
  EXPECT_TRUE(Has(capture.err, "::CorrectTuvPCurveDistribution : _MFace NULL : correction step discarded\n"))
      << capture.err;
}

// Under the analyser switch a straight chain leaves nothing in the collector; a Z is found by
// the repairing analyser, which stays collected, and its corrector puts the repair in place.
TEST(KelM2TuvPCurveCorrect, TheAnalysersKeepOnlyWhatTheyFound) {
  KelM2TuvVars::KelM2TuvEdgeAnalyser = 1;
  KelM2TuvVars::KelM2TuvEdgeSimplif = 0;
  for (bool z : {false, true}) {
    SCOPED_TRACE(z ? "a Z" : "straight");
    Corrected c;
    if (z)
      c.ZThenZigzag();
    else
      c.Zigzag();
    c.Convert();
    KelListPtrKelPCurve out;
    int orientation = 0;
    ASSERT_EQ(c.Correct(out, orientation), nullptr);
    const KelM2TuvObjectAnalyserCollector* collector = c.engine.GetAnalyserCollector();
    EXPECT_EQ(CountOf(collector, M2TuvAnalyserStatus_MEZEDGE), 0);
    EXPECT_EQ(CountOf(collector, M2TuvAnalyserStatus_MESMILE), z ? 1 : 0);
    EXPECT_EQ(out.Size(), 4);
    if (z) {
      EXPECT_EQ(c.built.Locate(out[1]), 0);
    }
  }
}

// A failure of the distribution stage hands back what the Z-edge repair made, then the same
// error goes on, traced by the stage and by the entry.
TEST(KelM2TuvPCurveCorrect, AFailingDistributionHandsBackTheZEdgeRepair) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvEdgeSimplif = 2;
  Corrected c;
  c.ZThenZigzag();
  c.Convert();
  KelListPtrKelPCurve out;
  int orientation = 0;
  KelGeoOpInjectFault(KelDistanceMinPtSur::OperatorId, KelGeoOpFault::ThrowOnRun, 1);
  KelError* error = c.Correct(out, orientation);
  KelGeoOpClearFaults();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  ASSERT_EQ(out.Size(), 4);
  EXPECT_EQ(orientation, 1);
  for (int i = 1; i <= out.Size(); ++i) EXPECT_EQ(c.built.Locate(out[i]), 0) << i;
  const std::string id = std::to_string(KelGeoOpInjectedFaultId);
  EXPECT_TRUE(Has(capture.err, "::CorrectTuvPCurveDistribution : npc1/npc2 = 4/4 : catched error identifier = " + id))
      << capture.err;
  EXPECT_TRUE(Has(capture.err, "::CorrectTuvGeometryMPC : CorrectTuvPCurveDistribution : npc1/npc2 = 5/4 : "
                               "catched error identifier = " + id))
      << capture.err;
  EXPECT_TRUE(Has(capture.err, "::CorrectTuvGeometryMPC : catched error identifier = " + id)) << capture.err;
}

// The edge at level 2: each entry of its table becomes the corrected list, its orientation
// kept.
TEST(KelM2TuvPCurveCorrect, TheEdgeKeepsTheCorrectedListWithItsOrientation) {
  KelM2TuvVars::KelM2TuvEdgeSimplif = 2;
  Corrected c;
  c.Zigzag();
  c.pcurve.SetM2TuvFace(&c.grid.face);
  KelM2TuvEdge edge(&c.engine, nullptr, 0);
  edge.AddPCurve(&c.pcurve, -1);
  edge.MakePCurves1();
  EXPECT_EQ(edge.CorrectTuvGeometryME(nullptr), 0);
  EXPECT_EQ(edge.GetCorrectTuvGeometryMPC(), &c.pcurve);
  KelListPtrKelPCurve** table = nullptr;
  int* orientations = nullptr;
  ASSERT_EQ(edge.Get_TPLtuvpc(table, orientations), 1);
  ASSERT_NE(table[0], nullptr);
  EXPECT_EQ(table[0]->Size(), 2);
  EXPECT_EQ(orientations[0], -1);
}

// A correction that fails stops the edge: the entry keeps the list it held, the error goes on
// and the edge names the p-curve that failed, whose own list holds the Z-edge repair.
TEST(KelM2TuvPCurveCorrect, AFailingCorrectionLeavesTheEdgesEntryAndNamesThePCurve) {
  KelM2TuvVars::KelM2TuvEdgeSimplif = 2;
  Corrected c;
  c.ZThenZigzag();
  c.pcurve.SetM2TuvFace(&c.grid.face);
  KelM2TuvEdge edge(&c.engine, nullptr, 0);
  edge.AddPCurve(&c.pcurve, 1);
  edge.MakePCurves1();
  KelGeoOpInjectFault(KelDistanceMinPtSur::OperatorId, KelGeoOpFault::ThrowOnRun, 1);
  KelError* error = GevTkCompatCtx([&] { edge.CorrectTuvGeometryME(nullptr); });
  KelGeoOpClearFaults();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelGeoOpInjectedFaultId);
  error->Flush();
  EXPECT_EQ(edge.GetCorrectTuvGeometryMPC(), &c.pcurve);
  KelListPtrKelPCurve** table = nullptr;
  int* orientations = nullptr;
  ASSERT_EQ(edge.Get_TPLtuvpc(table, orientations), 1);
  ASSERT_NE(table[0], nullptr);
  EXPECT_EQ(table[0]->Size(), 5);
  KelListPtrKelPCurve own;
  KelRawCollint ownOrientations;
  EXPECT_EQ(c.pcurve.GetTuvPCurves(own, ownOrientations), 4);
}

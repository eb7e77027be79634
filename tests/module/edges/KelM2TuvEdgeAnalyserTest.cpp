#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvEdgeAnalyser.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvZBench.h"
#include "KelM2Tuvzoper.h"

namespace {

// An edge analyser of the bench's chain, for one status.
struct AnalyserBench : KelM2TuvZBench {
  KelM2TuvTestMigrObject edge{engine, nullptr, KelM2TuvTypeMED, 0};
  KelM2TuvEdgeAnalyser analyser;

  AnalyserBench(const char* levels, int status) : KelM2TuvZBench(levels), analyser(engine, &edge, -1, status) {
    analyser.SetPCurveList(&c.chain, 1);
    analyser.SetTolerances(TolPoint, TolCurve, TolAngle);
  }
  void Straight() {
    c.Line(0, 0, 1, 0);
    c.Line(1, 0, 2, 0);
    c.Line(2, 0, 3, 0);
  }
  // A Z whose turn-back points coincide.
  void Z() {
    c.Line(0, 0, 1, 0);
    c.Line(1, 0, 0.3, 0);
    c.Line(1, 0, 2, 0);
  }
};

TEST(KelM2TuvEdgeAnalyser, WithoutZLevelsADoublingBackAnalysisFindsNothing) {
  AnalyserBench bench(nullptr, M2TuvAnalyserStatus_MEZEDGE);
  bench.Z();
  EXPECT_EQ(bench.analyser.Evaluate(), 0);
  KelListPtrKelPCurve* list = nullptr;
  short orientation = 0;
  EXPECT_EQ(bench.analyser.GetZoper(list, orientation), nullptr);
}

// A tangent level above 2 is a finding of every analysis with a list; the passes themselves
// ran at level 2 and left the list, and the level is back.
TEST(KelM2TuvEdgeAnalyser, TangentLevel3MakesEveryListAFinding) {
  AnalyserBench bench("t3", M2TuvAnalyserStatus_MEZEDGE);
  bench.Straight();
  const KelListPtrKelPCurve built = bench.c.chain;
  EXPECT_EQ(bench.analyser.Evaluate(), 1);
  EXPECT_EQ(KelM2TuvZEdgeManager::GetZTangentLevel(), 3);
  ASSERT_EQ(bench.c.chain.Size(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(bench.c.chain[i], built[i]);
  KelListPtrKelPCurve* list = nullptr;
  short orientation = 0;
  EXPECT_NE(bench.analyser.GetZoper(list, orientation), nullptr);
  // Without a list the z-operator is made and nothing is found.
  KelM2TuvEdgeAnalyser none(bench.engine, &bench.edge, -1, M2TuvAnalyserStatus_MEZEDGE);
  EXPECT_EQ(none.Evaluate(), 0);
  EXPECT_NE(none.GetZoper(list, orientation), nullptr);
}

TEST(KelM2TuvEdgeAnalyser, CurvatureLevel3AloneIsNoFinding) {
  AnalyserBench bench("c3", M2TuvAnalyserStatus_MEZEDGE);
  bench.Straight();
  EXPECT_EQ(bench.analyser.Evaluate(), 0);
  EXPECT_EQ(KelM2TuvZEdgeManager::GetZCurvatureLevel(), 3);
}

// The corrector runs both passes of each analyser's z-operator on its list.
TEST(KelM2TuvEdgeAnalyser, CorrectorOfDoublingBackRunsBothPasses) {
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2TuvTracesActive = 4;
  AnalyserBench bench("t2.c2", M2TuvAnalyserStatus_MEZEDGE);
  bench.Z();
  EXPECT_EQ(bench.analyser.Evaluate(), 1);  // the tangent pass's result is not the list
  KelM2TuvObjects list;
  list.Append(&bench.analyser);
  capture.Clear();
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MEZEDGE).RunCorrector(), 1);
  EXPECT_NE(capture.out.find("::LzcceLarg"), std::string::npos);
  EXPECT_NE(capture.out.find("::LzcvtLarg"), std::string::npos);
  EXPECT_NE(capture.out.find("::KelM2TuvObjectAnalyserCorrector MEZEDGE  OUT [3]"), std::string::npos);
  EXPECT_EQ(bench.c.chain.Size(), 3);
}

// A repaired list is a finding, which the corrector puts in place of the analysed one.
TEST(KelM2TuvEdgeAnalyser, RepairOfAZIsPutInPlaceByTheCorrector) {
  AnalyserBench bench(nullptr, M2TuvAnalyserStatus_MESMILE);
  bench.Z();
  const KelListPtrKelPCurve built = bench.c.chain;
  EXPECT_EQ(bench.analyser.Evaluate(), 1);
  KelListPtrKelPCurve result;
  bench.analyser.GetResultPCurves(result);
  ASSERT_EQ(result.Size(), 2);
  EXPECT_EQ(bench.c.chain.Size(), 3);
  KelM2TuvObjects list;
  list.Append(&bench.analyser);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MESMILE).RunCorrector(), 0);
  ASSERT_EQ(bench.c.chain.Size(), 2);
  EXPECT_EQ(bench.c.chain[1], result[1]);
  EXPECT_EQ(built.Locate(bench.c.chain[1]), 0);
}

// A repair that throws is kept by the analyser; its copies leave the factory.
TEST(KelM2TuvEdgeAnalyser, RepairThatFailsIsNoFinding) {
  KelM2TuvTraceCapture capture;
  AnalyserBench bench(nullptr, M2TuvAnalyserStatus_MESMILE);
  KelM2TuvPCurve mpcurve(bench.engine, static_cast<KelMMMPCurve*>(nullptr), 3);
  bench.analyser.SetMPCurve(&mpcurve);
  bench.c.Line(0, 0, 1, 0);
  bench.c.Line(1, 0, 0.4, 0);
  bench.c.Line(0.4, 0.5, 2, 0.5);
  capture.Clear();
  EXPECT_EQ(bench.analyser.Evaluate(), 0);
  EXPECT_NE(capture.err.find("MESMILE : catched error identifier"), std::string::npos);
  KelListPtrKelPCurve result;
  bench.analyser.GetResultPCurves(result);
  EXPECT_EQ(result.Size(), 0);
  int pcurves = 0;
  for (int i = 0; i < bench.c.factory->GetObjectCount(); ++i)
    if (bench.c.factory->GetObject(i)->IsATypeOf(KelPCurveTypeCode)) ++pcurves;
  EXPECT_EQ(pcurves, 3);
}

}  // namespace

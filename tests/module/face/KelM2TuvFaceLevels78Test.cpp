// Levels 7 and 8 of a face over its grid of virtual faces, and the join of its degenerated
// contours.
#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelM2TuvBandBench.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvEngineReports.h"
#include "KelM2TuvFaceJoin.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVars.h"
#include "KelMathConstants.h"
#include "KelShell.h"
#include "KelSurLimits.h"

namespace {

TEST(KelM2TuvFaceLevels78, AFailedFaceMakesNothingAtLevelsSevenAndEight) {
  for (const bool withGrid : {false, true}) {
    SCOPED_TRACE(withGrid);
    KelM2TuvBandCouplesBench t;
    if (!withGrid) t.g.face->MakeTVFaces(0, 0);
    t.g.face->SetStillOK(0);
    // The band's grid would be refused by the couples cleaner if level 7 touched it.
    EXPECT_EQ(ThrownKey([&] { t.g.face->L7MigrateVFaces(nullptr, nullptr); }), "");
    EXPECT_EQ(ThrownKey([&] { t.g.face->L8EndMigration(nullptr, nullptr); }), "");
    EXPECT_FALSE(t.g.face->IsVFMigrated());
    EXPECT_FALSE(t.g.face->IsStillOK());
  }
}

TEST(KelM2TuvFaceLevels78, AnErrorOfTheCouplesCleanerLeavesTheFaceNotMigratedAndReachesTheCaller) {
  KelM2TuvTraceCapture capture;
  KelM2TuvBandCouplesBench t;
  KelError* error = GevTkCompatCtx([&] { t.g.face->L7MigrateVFaces(nullptr, nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
  const std::string line =
      "::L7MigrateVFaces : catched error identifier = " + std::to_string(error->GetId()) + " : KelThrow";
  error->Flush();
  EXPECT_TRUE(Has(capture.err, line)) << capture.err;
  EXPECT_FALSE(t.g.face->IsVFMigrated());
}

// A face that fails at level 7 after a virtual face put its host face into the target shell
// is reported lost by the shell: none of its host faces stays there, the shell's other faces do.
TEST(KelM2TuvFaceLevels78, AFaceThatFailsAtLevelSevenTakesItsHostFacesOutOfTheShell) {
  KelM2TuvBandCouplesBench t;
  KelM2TuvLoop loop(t.g.engine, t.g.face.get(), nullptr, 201);
  t.g.face->AddLoop(&loop, 0);
  KelBody* body = KelBody::Create(t.g.factory);
  KelShell* target = body->CreateShell();
  KelFace* added = body->CreateFace();
  KelFace* other = body->CreateFace();
  target->AddFace(added, 1);
  target->AddFace(other, 1);
  t.g.Contour(0, 0)->SetKelFace(added);
  KelError* error = GevTkCompatCtx([&] { t.g.face->Make(7, target, nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
  error->Flush();
  EXPECT_FALSE(t.g.face->IsStillOK());
  EXPECT_EQ(target->GetFaceOrientation(added), 0);
  EXPECT_EQ(target->GetFaceOrientation(other), 1);
  EXPECT_EQ(target->GetNbFaces(), 1);
}

// A one-patch face whose v-edges made no virtual face stopped at level 6 without error: level
// 8 in its shell reports it thin (the corrector's default makes that a warning), so that it
// is not lost from the result unnoticed. A face with a virtual face that stopped, or without
// shell, gets no such report here.
TEST(KelM2TuvFaceLevels78, AOnePatchFaceWithoutVirtualFaceIsReportedThin) {
  struct Case {
    bool madeVFace;
    bool inShell;
    int analysers;
  };
  for (const Case c : {Case{false, true, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.madeVFace) + " " + std::to_string(c.inShell));
    KelM2TuvGridFaceBench g(1, 1);
    if (c.madeVFace)
      g.MakeVFaces();
    else
      g.face->MakeTVFaces(1, 1);
    g.face->SetStillOK(0);
    KelM2TuvShell shell(g.engine, nullptr, 0);
    shell.AddFace(g.face.get(), 1);
    EXPECT_EQ(ThrownKey([&] { g.face->L8EndMigration(nullptr, c.inShell ? &shell : nullptr); }), "");
    KelM2TuvObjectAnalyserCollector* collector = g.engine->GetAnalyserCollector();
    KelM2TuvObjects thin;
    if (collector) collector->SelectPendingOf(thin, M2TuvAnalyserStatus_MFTHIN, *shell.GetFaces());
    ASSERT_EQ(thin.Size(), c.analysers);
    if (!c.analysers) continue;
    EXPECT_EQ(KelM2TuvObjectAnalyserCorrector::CorrectShellFaces(collector, *shell.GetFaces()), 1);
    const KelM2TuvEngineReports reports(*g.engine);
    ASSERT_EQ(reports.warnings.size(), 1u);
    EXPECT_EQ(reports.warnings[0].object, g.face.get());
    ASSERT_NE(reports.warnings[0].error, nullptr);
    EXPECT_STREQ(reports.warnings[0].error->GetMsgId(), "ThinFaceERR_2003");
  }
}

// A flat face of whole patches: every contour is the border of its patch, none degenerated,
// so the end of the migration joins nothing, reports nothing and, the plane being closed in
// neither direction, searches no confused v-edge whether exotic topology is managed or not.
TEST(KelM2TuvFaceLevels78, AFlatFaceWithoutDegeneratedContourEndsWithoutJoinOrReport) {
  for (const unsigned char exotic : {1, 0}) {
    for (const int columns : {1, 2}) {
      SCOPED_TRACE(std::to_string(exotic) + " " + std::to_string(columns));
      KelM2TuvTraceCapture capture;
      KelM2TuvGridFaceBench g(1, columns);
      g.engine->SetExoticTopologyManagement(exotic);
      g.MakeVFaces();
      EXPECT_EQ(ThrownKey([&] { g.face->MFSearchForConfusedVEdges(nullptr, nullptr); }), "");
      EXPECT_EQ(ThrownKey([&] { g.face->L8EndMigration(nullptr, nullptr); }), "");
      EXPECT_TRUE(g.face->IsStillOK());
      EXPECT_FALSE(Has(capture.err, "KelM2TuvFaceJoin")) << capture.err;
      EXPECT_FALSE(Has(capture.err, "not built")) << capture.err;
    }
  }
}

// A band of two half cylinders, closed in one direction over a grid of two patches: the end
// of the migration runs the search between virtual faces alone, which finds nothing to merge
// among border contours, and never cuts.
TEST(KelM2TuvFaceLevels78, AClosedTwoPatchFaceSearchesBetweenItsVirtualFacesAndNeverCuts) {
  KelM2TuvTraceCapture capture;
  KelM2TuvGridFaceBench g{KelM2TuvHalfCylinderBand, 2, 1};
  g.engine->SetExoticTopologyManagement(1);
  g.MakeVFaces();
  ASSERT_TRUE(g.face->GetM2TuvSurface()->IsPeriodicAlong(1) || g.face->GetM2TuvSurface()->IsPeriodicAlong(2));
  EXPECT_EQ(g.face->MFSearchForConfusedVEdgesBetweenVFaces(), 0);
  EXPECT_EQ(ThrownKey([&] { g.face->MFSearchForConfusedVEdges(nullptr, nullptr); }), "");
  EXPECT_EQ(ThrownKey([&] { g.face->L8EndMigration(nullptr, nullptr); }), "");
  EXPECT_TRUE(g.face->IsStillOK());
  EXPECT_FALSE(Has(capture.err, "SplitClosedFace")) << capture.err;
  EXPECT_FALSE(Has(capture.err, "not built")) << capture.err;
}

TEST(KelM2TuvFaceLevels78, AJoinWithoutFaceOrGridHasNothingToJoin) {
  KelM2TuvGridFaceBench g(1, 1);
  for (KelM2TuvFace* face : {static_cast<KelM2TuvFace*>(nullptr), g.face.get()}) {
    KelM2TuvFaceJoin join(face, nullptr, nullptr);
    EXPECT_EQ(ThrownKey([&] { join.RunOnVCDegenerated(); }), "");
  }
}

}  // namespace

/*
 * Runs the analyser corrector over short hand-made lists and checks two results: the number
 * RunCorrector answers and the corrected mark left on the analysers. The status given to the
 * corrector chooses the correction, and the list holds plain pointers to analysers that live on
 * the test's stack. No test here has an engine, so the corrections must cope with a null one. What
 * a run reports is read from a trace capture, and a fatal error is caught by GevTkCompatCtx, which
 * hands it back for the test to check and flush.
 */
#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelM2TuvAnalyserTestObjects.h"
#include "KelM2TuvEdgeAnalyser.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvGOBPAnalyser.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"

namespace {

TEST(KelM2TuvObjectAnalyserCorrector, StatusesWithoutCorrectionAnswerZero) {
  KelM2TuvTestMigrObject face(nullptr, nullptr, KelM2TuvTypeMFA, 0);
  // Left out are 1, 2, 4, 5 and 9. The value 10 is one past the last named status, so a code
  // without a name must also pass through with 0.
  for (int status : {-1, 0, 3, 6, 7, 8, 10}) {
    KelM2TuvFaceAnalyser analyser(nullptr, &face, 8, status);
    KelM2TuvObjects list;
    list.Append(&analyser);
    EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, status).RunCorrector(), 0) << status;
    EXPECT_FALSE(analyser.IsCorrected());
  }
}

TEST(KelM2TuvObjectAnalyserCorrector, TracesFrameTheRunFromTraceLevel1) {
  KelM2TuvTraceCapture capture;
  KelM2TuvObjects none;
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(none, 7).RunCorrector(), 0);
  // The whole text is compared, so the frame and the status line must appear even though the list
  // is empty and there is nothing to correct.
  EXPECT_EQ(capture.out,
            "KelM2TuvObjectAnalyserCorrector::RunCorrector___ANACOR___ [\n"
            "KelM2TuvObjectAnalyserCorrector : _status = 7 = M2TuvAnalyserStatus_MSHMULTISH\n"
            "KelM2TuvObjectAnalyserCorrector::RunCorrector___ANACOR___ ]\n");
  capture.Clear();
  // The capture is still in place when the trace level drops to 0, so an empty text means that
  // nothing was written, not that it went elsewhere.
  KelM2TuvVars::KelM2TuvTracesActive = 0;
  KelM2TuvObjectAnalyserCorrector(none, 7).RunCorrector();
  EXPECT_EQ(capture.out, "");
}

// Without an engine nobody receives the finding: the warning is released (the leak check
// sees it otherwise), and the finding counts as reported.
TEST(KelM2TuvObjectAnalyserCorrector, ThinFaceWithoutEngineIsReleasedAndReportedOnce) {
  KelM2TuvTraceCapture capture;
  KelM2TuvTestMigrObject face(nullptr, nullptr, KelM2TuvTypeMFA, 0);
  KelM2TuvTestMigrObject edge(nullptr, nullptr, KelM2TuvTypeMED, 0);
  KelM2TuvFaceAnalyser thin(nullptr, &face, 8, M2TuvAnalyserStatus_MFTHIN1);
  // A face analyser set on an edge: it has the right class and status, but the analysed object's
  // type is MED, so the correction must pass it over.
  KelM2TuvFaceAnalyser notAFace(nullptr, &edge, 8, M2TuvAnalyserStatus_MFTHIN1);
  KelM2TuvObjects list;
  list.Append(&thin);
  list.Append(&notAFace);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MFTHIN1).RunCorrector(), 0);
  EXPECT_TRUE(thin.IsCorrected());
  EXPECT_FALSE(notAFace.IsCorrected());
  EXPECT_NE(capture.out.find("status=2 : MFA"), std::string::npos);
  EXPECT_NE(capture.out.find(" not_corrected\n"), std::string::npos);

  capture.Clear();
  // The second run meets the mark left by the first, so the finding is not traced again.
  KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MFTHIN1).RunCorrector();
  EXPECT_EQ(capture.out.find("not_corrected"), std::string::npos);
}

TEST(KelM2TuvObjectAnalyserCorrector, GOBPTreatsPendingAnalysersAndAnswersOne) {
  KelM2TuvGOBPAnalyser treated(nullptr, nullptr, 6, M2TuvAnalyserStatus_GOBP);
  EXPECT_EQ(treated.IsPending(), 1);
  EXPECT_EQ(treated.Evaluate(), 0);
  // The analyser is pending from its construction. Once the flag is cleared the run finds nothing
  // left to treat, and still answers 1, as it does for an empty list.
  treated.ClearPending();
  KelM2TuvObjects list;
  list.Append(&treated);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_GOBP).RunCorrector(), 1);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(KelM2TuvObjects(), M2TuvAnalyserStatus_GOBP).RunCorrector(), 1);
}

TEST(KelM2TuvObjectAnalyserCorrector, GOBPEntryThatIsNoGOBPAnalyserIsABrokenInvariant) {
  KelM2TuvTestAnalyser foreign(nullptr, nullptr, M2TuvAnalyserStatus_GOBP);
  // Two ways to break the rule: a null entry, and an analyser that carries the GOBP status but is
  // of another class.
  for (KelM2TuvObject* entry : {static_cast<KelM2TuvObject*>(nullptr), static_cast<KelM2TuvObject*>(&foreign)}) {
    KelM2TuvObjects list;
    list.Append(entry);
    KelError* error = GevTkCompatCtx([&] { KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_GOBP).RunCorrector(); });
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
    error->Flush();
  }
}

TEST(KelM2TuvObjectAnalyserCorrector, EdgeCorrectionsLeaveListsWithoutFindingAlone) {
  KelM2TuvTestMigrObject edge(nullptr, nullptr, KelM2TuvTypeMED, 0);
  KelM2TuvEdgeAnalyser analyser(nullptr, &edge, -1, M2TuvAnalyserStatus_MEZEDGE);
  KelListPtrKelPCurve pcurves;
  pcurves.Append(nullptr);  // never read: only its place counts
  // The analyser keeps the address of the caller's list, as GetZoper shows below, so a correction
  // that changed the list would show in its size.
  analyser.SetPCurveList(&pcurves, -1);
  KelListPtrKelPCurve* got = nullptr;
  short orientation = 0;
  // The answer is null, yet both output arguments are filled.
  EXPECT_EQ(analyser.GetZoper(got, orientation), nullptr);
  EXPECT_EQ(got, &pcurves);
  EXPECT_EQ(orientation, -1);
  KelM2TuvObjects list;
  list.Append(&analyser);
  // No z-operator: nothing corrected; an empty repair: the list stays.
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MEZEDGE).RunCorrector(), 0);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MESMILE).RunCorrector(), 0);
  EXPECT_EQ(pcurves.Size(), 1);
}

}  // namespace

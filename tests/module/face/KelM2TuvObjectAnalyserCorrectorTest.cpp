/*
 * Exercises the corrector by hand-building analysers, listing them under one status, running it,
 * and then checking its answer, the analysers' corrected flags, the traces and the errors held by
 * the engine. Findings on thin faces go through the engine as a warning or an error, and ReportsOf
 * reads them back per face. The last test goes through the collector instead, correcting one
 * shell's faces at a time. Several tests switch process-wide variables, so the values must be set
 * before the run that depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelM2TuvAnalyserTestObjects.h"
#include "KelM2TuvEdgeAnalyser.h"
#include "KelM2TuvEngineReports.h"
#include "KelM2TuvFaceAnalyser.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvGOBPAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjectAnalyserCorrector.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"

namespace {

// What the engine holds for the face: the warning keys and the unsuccessful errors' keys.
struct Reports {
  // The keys are copied into strings, so they stay readable after the engine snapshot that
  // ReportsOf takes has gone.
  std::vector<std::string> warnings, errors;
};

// Takes a fresh snapshot of the engine's reports and keeps the entries filed under this face. A
// null entry is flagged with ADD_FAILURE and skipped, since ASSERT macros cannot be used in a
// function that returns a value and the calls below would dereference it.
Reports ReportsOf(KelM2TuvEngine& engine, const KelM2TuvObject* face) {
  Reports reports;
  const KelM2TuvEngineReports held(engine, KelM2TuvEngineReports::All);
  for (const KelError* warning : KelM2TuvEngineReports::Of(held.warnings, face)) {
    if (!warning) {
      ADD_FAILURE() << "a warning without its error";
      continue;
    }
    EXPECT_EQ(warning->GetInformationOnErrorType(), 3);
    reports.warnings.push_back(warning->GetMsgId());
  }
  for (const KelError* error : KelM2TuvEngineReports::Of(held.unsuccessful, face)) {
    if (!error) {
      ADD_FAILURE() << "an unsuccessful face without its error";
      continue;
    }
    // The face completed the error's diagnosis before it was recorded.
    EXPECT_NE(error->GetDiagnosis(), nullptr);
    reports.errors.push_back(error->GetMsgId());
  }
  return reports;
}

using Keys = std::vector<std::string>;
// The tests compare whole vectors, so a second report of the same finding fails as surely as a
// missing one: two warnings would give two keys against the one in Warning.
const Keys None;
const Keys Warning = {"ThinFaceERR_2003"};
const Keys Error = {"ThinFaceERR_414"};

// The corrector is built with the very status its analyser carries, so the zero comes from the
// status itself and not from a mismatch between list and corrector.
TEST(KelM2TuvObjectAnalyserCorrector, StatusesWithoutCorrectionAnswerZero) {
  KelM2TuvTestMigrObject face(nullptr, nullptr, KelM2TuvTypeMFA, 0);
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
  // An empty list still gives the frame and the status line, so this output does not depend on any
  // analyser.
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(none, 7).RunCorrector(), 0);
  EXPECT_EQ(capture.out,
            "KelM2TuvObjectAnalyserCorrector::RunCorrector___ANACOR___ [\n"
            "KelM2TuvObjectAnalyserCorrector : _status = 7 = M2TuvAnalyserStatus_MSHMULTISH\n"
            "KelM2TuvObjectAnalyserCorrector::RunCorrector___ANACOR___ ]\n");
  capture.Clear();
  KelM2TuvVars::KelM2TuvTracesActive = 0;
  KelM2TuvObjectAnalyserCorrector(none, 7).RunCorrector();
  EXPECT_EQ(capture.out, "");
}

// Without an engine nobody receives the finding: the warning is released (the leak check
// sees it otherwise), and the finding counts as reported.
TEST(KelM2TuvObjectAnalyserCorrector, ThinFaceWithoutEngineIsReleasedAndReportedOnce) {
  // Two entries share the thin status, but one refers to an edge object: it must be passed over
  // without being marked corrected. The run answers 0 even though the face was treated, so the
  // return value alone does not tell whether anything was done.
  KelM2TuvTraceCapture capture;
  KelM2TuvFace face(nullptr, nullptr, 0);
  KelM2TuvTestMigrObject edge(nullptr, nullptr, KelM2TuvTypeMED, 0);
  KelM2TuvFaceAnalyser thin(nullptr, &face, 8, M2TuvAnalyserStatus_MFTHIN1);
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
  // The second run gets the same list. The face's analyser is already marked corrected, so its
  // trace line does not come back.
  KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_MFTHIN1).RunCorrector();
  EXPECT_EQ(capture.out.find("not_corrected"), std::string::npos);
}

TEST(KelM2TuvObjectAnalyserCorrector, GOBPTreatsPendingAnalysersAndAnswersOne) {
  KelM2TuvGOBPAnalyser treated(nullptr, nullptr, 6, M2TuvAnalyserStatus_GOBP);
  EXPECT_EQ(treated.IsPending(), 1);
  EXPECT_EQ(treated.Evaluate(), 0);
  // Clearing the pending mark leaves the run nothing to treat, yet it answers 1, as it does for
  // the empty list below.
  treated.ClearPending();
  KelM2TuvObjects list;
  list.Append(&treated);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, M2TuvAnalyserStatus_GOBP).RunCorrector(), 1);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(KelM2TuvObjects(), M2TuvAnalyserStatus_GOBP).RunCorrector(), 1);
}

// Carrying the GOBP status is not enough: the entry must also be a GOBP analyser. Both a null
// entry and a foreign analyser with that status raise a fatal error, which the context call hands
// back and the test must flush.
TEST(KelM2TuvObjectAnalyserCorrector, GOBPEntryThatIsNoGOBPAnalyserIsABrokenInvariant) {
  KelM2TuvTestAnalyser foreign(nullptr, nullptr, M2TuvAnalyserStatus_GOBP);
  // The casts give both entries one type, without which the braced list could not be deduced.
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
  analyser.SetPCurveList(&pcurves, -1);
  // Both outputs start with values the analyser does not hold, so the checks show that GetZoper
  // fills in the list and orientation even when it returns no operator.
  KelListPtrKelPCurve* got = nullptr;
  short orientation = 0;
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

namespace {

// The force switch gives an error by itself; otherwise an error needs both the Pim switch and the
// engine's on-spec mode. Thus 0, 1, 1 gives ThinFaceERR_414, while 0, 1, 0 and 0, 0, 1 each give
// the warning ThinFaceERR_2003. Both thin statuses must follow the same table.
TEST(KelM2TuvObjectAnalyserCorrector, ThinFaceDecision) {
  const struct { int forceKO, pimKO; unsigned char onSpec; const Keys& warnings; const Keys& errors; } cases[] = {
      {0, 1, 0, Warning, None}, {0, 1, 1, None, Error}, {0, 0, 1, Warning, None},
      {0, 0, 0, Warning, None}, {1, 0, 0, None, Error},  {1, 1, 1, None, Error},
  };
  for (const auto& c : cases) {
    for (int status : {M2TuvAnalyserStatus_MFTHIN, M2TuvAnalyserStatus_MFTHIN1}) {
      SCOPED_TRACE(testing::Message() << c.forceKO << c.pimKO << int(c.onSpec) << " status " << status);
      KelM2TuvVars::KelM2TuvForceThinFaceKO = c.forceKO;
      KelM2TuvVars::KelM2TuvThinFacePimKO = c.pimKO;
      // A new engine for each pass keeps reports of earlier combinations out of the comparison.
      KelM2TuvEngine engine;
      engine.SetOnSpecMPC(c.onSpec);
      KelM2TuvFace face(&engine, nullptr, 0);
      KelM2TuvFaceAnalyser analyser(&engine, &face, 8, status);
      KelM2TuvObjects list;
      list.Append(&analyser);
      EXPECT_EQ(KelM2TuvObjectAnalyserCorrector(list, status).RunCorrector(), 0);
      const Reports reports = ReportsOf(engine, &face);
      EXPECT_EQ(reports.warnings, c.warnings);
      EXPECT_EQ(reports.errors, c.errors);
    }
  }
}

// The engine's collector holds the findings of every shell of the transfer; each shell's
// correction reports those of its own faces, once.
TEST(KelM2TuvObjectAnalyserCorrector, AThinFaceIsReportedOnceWhateverTheNumberOfShells) {
  KelM2TuvEngine engine;
  KelM2TuvFace a(&engine, nullptr, 0), b(&engine, nullptr, 0), c(&engine, nullptr, 0), removed(&engine, nullptr, 0),
      d(&engine, nullptr, 0);
  // Declared after the engine and the faces, the collector is destroyed before the objects its
  // analysers point to.
  KelM2TuvObjectAnalyserCollector collector;
  collector.Add(new KelM2TuvFaceAnalyser(&engine, &a, 8, M2TuvAnalyserStatus_MFTHIN1));
  collector.Add(new KelM2TuvFaceAnalyser(&engine, &b, -1, M2TuvAnalyserStatus_MFGeometryOnly));
  collector.Add(new KelM2TuvFaceAnalyser(&engine, &c, 8, M2TuvAnalyserStatus_MFTHIN));
  // Made before its face failed and left the second shell: the failure reported it already.
  collector.Add(new KelM2TuvFaceAnalyser(&engine, &removed, 8, M2TuvAnalyserStatus_MFTHIN1));
  collector.Add(new KelM2TuvFaceAnalyser(&engine, &d, 6, M2TuvAnalyserStatus_MSHMULTISH));

  KelM2TuvObjects shell1, shell2, shell3, shell4;
  shell1.Append(&a);
  shell1.Append(&b);
  shell2.Append(&c);
  shell3.Append(&d);
  // The rows run in order, and the last repeats shell1: its first correction answers 0, the repeat
  // 1. The answer does not say whether something was reported: shell2 adds a warning and answers
  // 1, shell3 adds none and answers 0.
  const struct { const KelM2TuvObjects& faces; int result; } shells[] = {
      {shell1, 0}, {shell2, 1}, {shell3, 0}, {shell4, 1}, {shell1, 1}};
  for (const auto& shell : shells)
    EXPECT_EQ(KelM2TuvObjectAnalyserCorrector::CorrectShellFaces(&collector, shell.faces), shell.result);
  EXPECT_EQ(KelM2TuvObjectAnalyserCorrector::CorrectShellFaces(nullptr, shell1), 1);

  // Face a went through two corrections and must still show one warning. The removed face belongs
  // to no shell passed in, so its thin finding stays unreported here.
  const struct { const KelM2TuvObject* face; const Keys& warnings; } expected[] = {
      {&a, Warning}, {&b, None}, {&c, Warning}, {&removed, None}, {&d, None}};
  for (const auto& e : expected) {
    // Read once for all: every report of the face is in the lists by now.
    const Reports reports = ReportsOf(engine, e.face);
    EXPECT_EQ(reports.warnings, e.warnings) << e.face->GetM2TuvObjectId();
    EXPECT_EQ(reports.errors, None);
  }
}

}  // namespace

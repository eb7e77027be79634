/*
 * Checks what object analysers have in common, using a test analyser whose evaluation result and
 * level are given to its constructor. Analyse answers the result of the evaluation; when that is
 * not zero, the analyser goes to its engine's collector, which from then on owns and deletes it.
 * With a zero result it stays with its maker. The remaining tests cover the status names, the
 * analyser's own identity as an object and the layout of its trace line.
 */
#include <gtest/gtest.h>

#include <string>

#include "GevTkCompatCtx.h"
#include "KelM2TuvAnalyserTestObjects.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"

namespace {

TEST(KelM2TuvObjectAnalyser, StatusNames) {
  // The names run from -1 to 9; the codes next to both ends, -2 and 10, and one further out must
  // give the unknown text instead of reading past a table.
  const struct { int status; const char* name; } cases[] = {
      {-2, "M2TuvAnalyserStatus_???"},
      {-1, "M2TuvAnalyserStatus_UNDEF"},
      {0, "M2TuvAnalyserStatus_OK"},
      {1, "M2TuvAnalyserStatus_MFTHIN"},
      {2, "M2TuvAnalyserStatus_MFTHIN1"},
      {3, "M2TuvAnalyserStatus_INVFACES"},
      {4, "M2TuvAnalyserStatus_MEZEDGE"},
      {5, "M2TuvAnalyserStatus_MESMILE"},
      {6, "M2TuvAnalyserStatus_MESIMPLIF"},
      {7, "M2TuvAnalyserStatus_MSHMULTISH"},
      {8, "M2TuvAnalyserStatus_MFGeometryOnly"},
      {9, "M2TuvAnalyserStatus_GOBP"},
      {10, "M2TuvAnalyserStatus_???"},
      {12, "M2TuvAnalyserStatus_???"},
  };
  for (const auto& c : cases) EXPECT_STREQ(AnalyserStatusName(c.status), c.name) << c.status;
}

TEST(KelM2TuvObjectAnalyser, IsAnObjectOfItsOwnKindNamingTheAnalysedObject) {
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject face(&engine, nullptr, KelM2TuvTypeMFA, 0);
  // The last two arguments are the evaluation result, 0, and the level, 8.
  KelM2TuvTestAnalyser analyser(&engine, &face, M2TuvAnalyserStatus_MFTHIN1, 0, 8);
  EXPECT_EQ(analyser.GetM2TuvObjectTp(), KelM2TuvTypeOAN);
  EXPECT_STREQ(analyser.TraceNameChar(), "OAN");
  EXPECT_EQ(analyser.GetAnalysedObject(), &face);
  EXPECT_EQ(analyser.GetAnalysedObjectId(), face.GetM2TuvObjectId());
  EXPECT_EQ(analyser.GetLevel(), 8);
  EXPECT_EQ(analyser.GetStatus(), M2TuvAnalyserStatus_MFTHIN1);
  EXPECT_EQ(analyser.IsValid(), 0);
  EXPECT_FALSE(analyser.IsCorrected());

  // Without an analysed object the id is -1, so callers need no null check of their own.
  KelM2TuvTestAnalyser none(&engine, nullptr, M2TuvAnalyserStatus_GOBP);
  EXPECT_EQ(none.GetAnalysedObjectId(), -1);
}

TEST(KelM2TuvObjectAnalyser, OnlyAReportingEvaluationGoesToTheEnginesCollector) {
  KelM2TuvEngine engine;
  KelM2TuvTestMigrObject face(&engine, nullptr, KelM2TuvTypeMFA, 0);
  // The maker deletes it: were it collected too, the sanitizer would see it freed twice.
  auto* quiet = new KelM2TuvTestAnalyser(&engine, &face, M2TuvAnalyserStatus_MFTHIN, 0);
  EXPECT_EQ(quiet->Analyse(), 0);
  delete quiet;
  // The count is taken after the quiet analyser has gone and serves as the base for the two that
  // follow.
  const int before = engine.GetOrMakeAnalyserCollector()->GetNbCollected();

  // The engine's collector owns the others: the leak check sees any it would not delete.
  auto* first = new KelM2TuvTestAnalyser(&engine, &face, M2TuvAnalyserStatus_MFTHIN, 1);
  auto* second = new KelM2TuvTestAnalyser(&engine, &face, M2TuvAnalyserStatus_MFTHIN, 7);
  EXPECT_EQ(first->Analyse(), 1);
  // The value 7 comes back as it is, not reduced to 1: any result but zero counts as a report.
  EXPECT_EQ(second->Analyse(), 7);
  EXPECT_EQ(engine.GetAnalyserCollector()->GetNbCollected(), before + 2);
  KelM2TuvObjects collected;
  engine.GetAnalyserCollector()->Select(collected, M2TuvAnalyserStatus_MFTHIN);
  // The quiet analyser had the same status, so a size of 2 also shows that it was never collected.
  // The list is indexed from 1 and keeps the order of collection.
  ASSERT_EQ(collected.Size(), 2);
  EXPECT_EQ(collected[1], first);
  EXPECT_EQ(collected[2], second);
}

TEST(KelM2TuvObjectAnalyser, AReportingEvaluationWithoutEngineIsABrokenPrecondition) {
  // It can live on the stack because the error comes instead of a hand-over to a collector.
  KelM2TuvTestAnalyser analyser(nullptr, nullptr, M2TuvAnalyserStatus_MFTHIN, 1);
  KelError* error = GevTkCompatCtx([&] { analyser.Analyse(); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsAKindOf("KelSysFatalError"));
  error->Flush();
}

TEST(KelM2TuvObjectAnalyser, TraceLineNamesLevelStatusObjectAndText) {
  KelM2TuvTraceCapture capture;
  KelM2TuvTestMigrObject face(nullptr, nullptr, KelM2TuvTypeMFA, 0, "thin");
  KelM2TuvTestAnalyser analyser(nullptr, &face, M2TuvAnalyserStatus_MFTHIN1, 0, 8);
  analyser.TraceAnalyser(" not_corrected");
  KelUnicodeString faceText;
  // The object's part of the line is taken from the face itself, so the test does not depend on
  // how identities are written.
  face.TraceThis(faceText, nullptr, nullptr);
  EXPECT_EQ(capture.out, "KelM2TuvObjectAnalyser L8 status=2 : " + std::string(faceText.Str()) +
                             " not_corrected\n  sub\n");

  capture.Clear();
  // Without an object the " : " goes too, and a null text adds nothing, but the line is still
  // ended.
  KelM2TuvTestAnalyser bare(nullptr, nullptr, M2TuvAnalyserStatus_GOBP, 0, 6);
  bare.TraceAnalyser(nullptr);
  EXPECT_EQ(capture.out, "KelM2TuvObjectAnalyser L6 status=9\n  sub\n");
}

}  // namespace

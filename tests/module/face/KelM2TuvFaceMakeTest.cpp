#include <gtest/gtest.h>

#include <string>

#include "KelM2TuvEngineReports.h"
#include "KelM2TuvTraceCapture.h"
#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelGeoFactory.h"
#include "KelGevDiagnosis.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvInternalError.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvVars.h"
#include "KelRef.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A face of key 100 with two loops of two edges each, without geometry. Without engine
// unless one is given, so that the debug mode of the traces asks for no object streams.
struct FaceFixture {
  KelM2TuvFace face;
  KelM2TuvLoop loop1, loop2;
  KelM2TuvEdge e1, e2, e3, e4;
  explicit FaceFixture(KelM2TuvEngine* engine = nullptr)
      : face(engine, nullptr, 100),
        loop1(engine, &face, nullptr, 201),
        loop2(engine, &face, nullptr, 202),
        e1(engine, nullptr, 1),
        e2(engine, nullptr, 2),
        e3(engine, nullptr, 3),
        e4(engine, nullptr, 4) {
    loop1.AddEdge(&e1, 1);
    loop1.AddEdge(&e2, 1);
    loop2.AddEdge(&e3, 1);
    loop2.AddEdge(&e4, 1);
    face.AddLoop(&loop1, 0);
    face.AddLoop(&loop2, 0);
  }
  KelError* Make(int level) {
    return GevTkCompatCtx([&] { face.Make(level, nullptr, nullptr); });
  }
};

TEST(KelM2TuvFaceMake, SelectionTestsTheKeyForTheObjectsType) {
  KelM2TuvFace face(nullptr, nullptr, 100);
  struct Case {
    const char* selection;
    bool selected;
  };
  const Case cases[] = {{"MFA(k100)", true}, {"MED(k3).MFA(k100)", true}, {"(k100)", true}, {"all", true},
                        {"MED(k100)", false}, {"MFA(k101)", false}, {"(i1)", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(MatchSelectionKey(&face, c.selection), c.selected) << c.selection;
  EXPECT_FALSE(MatchSelectionKey(&face, nullptr));
  EXPECT_FALSE(MatchSelectionKey(nullptr, "all"));
}

// A face that "KelM2TuvSELKEY" does not name is never migrated and never fails.
TEST(KelM2TuvFaceMake, AFaceLeftOutOfTheSelectionOnlyKeepsTheLevel) {
  KelM2TuvVars::KelM2TuvSELKEY = "MFA(k7)";
  FaceFixture f;
  for (int level = 0; level <= 8; ++level) {
    KelError* error = f.Make(level);
    EXPECT_EQ(error, nullptr) << level;
    if (error) error->Flush();
    EXPECT_EQ(f.face.CurrentLevel(), level);
    EXPECT_TRUE(f.face.IsStillOK());
  }
}

// Levels outside 0 to 8 have no step.
TEST(KelM2TuvFaceMake, ALevelWithoutStepOnlyKeepsTheLevel) {
  FaceFixture f;
  for (int level : {-1, 9}) {
    EXPECT_EQ(f.Make(level), nullptr) << level;
    EXPECT_EQ(f.face.CurrentLevel(), level);
    EXPECT_TRUE(f.face.IsStillOK());
  }
}

// A face without loops makes nothing at any level: it writes why, and counts as failed for
// whoever reads its StillOK.
TEST(KelM2TuvFaceMake, AFaceWithoutLoopsReportsItselfEmptyAndFailed) {
  KelM2TuvTraceCapture capture;
  KelM2TuvFace face(nullptr, nullptr, 100);
  for (int level = 0; level <= 8; ++level) {
    capture.Clear();
    KelError* error = GevTkCompatCtx([&] { face.Make(level, nullptr, nullptr); });
    EXPECT_EQ(error, nullptr) << level;
    EXPECT_TRUE(Has(capture.err, "::Make : empty_face\n")) << capture.err;
    EXPECT_FALSE(face.IsStillOK());
  }
}

// Every level of the face whose step is not built yet fails with an internal error, and so does
// level 6 on a face without patch grid: the face is diagnosed and its StillOK cleared, never
// passed silently.
TEST(KelM2TuvFaceMake, AFailingLevelIsDiagnosedAndClearsStillOK) {
  KelM2TuvTraceCapture capture;
  struct Case {
    int level;
    int nonManifold;
    const char* step;
    const char* text = " : not built";
  };
  const Case cases[] = {{6, 0, "L6BuildVFaces", " : KelM2TuvThrowError_InternalErrorMiscError"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    KelM2TuvVars::KelM2TuvNONMAN = c.nonManifold;
    FaceFixture f;
    capture.Clear();
    KelError* error = f.Make(c.level);
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(f.face.IsStillOK());
    EXPECT_TRUE(error->IsA("KelM2TuvInternalError"));
    EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
    EXPECT_TRUE(Has(capture.err, std::string("KelM2TuvFace::") + c.step + c.text)) << capture.err;
    EXPECT_TRUE(Has(capture.err, "::Make : catched error identifier = 300 : KelThrow\n")) << capture.err;
    auto* diagnosis = dynamic_cast<KelGevDiagnosis*>(error->GetDiagnosis());
    ASSERT_NE(diagnosis, nullptr);
    EXPECT_STREQ(diagnosis->GetMsgId(), "MiscErrorERR_300");
    EXPECT_STREQ(diagnosis->GetMsgCatalog(), "KelM2TuvCatalogError");
    EXPECT_TRUE(diagnosis->HasLocation());
    error->Flush();
  }
}

// A face without surface has nothing to convert: level 0 refuses it as invalid input.
TEST(KelM2TuvFaceMake, LevelZeroRefusesAFaceWithoutSurface) {
  FaceFixture f;
  KelError* error = f.Make(0);
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(f.face.IsStillOK());
  EXPECT_STREQ(error->GetMsgId(), "InvalidInputFaceERR_416");
  EXPECT_TRUE(error->IsAKindOf("KelXlatorInputError"));
  error->Flush();
}

// Bodies the error's diagnosis holds already stay where they are.
TEST(KelM2TuvFaceMake, ADiagnosisKeepsTheBodiesItHas) {
  auto factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(0.001));
  KelBody* where = KelBody::Create(factory.Get());
  KelBody* around = KelBody::Create(factory.Get());
  FaceFixture f;
  f.face.Make(-1, nullptr, nullptr);
  auto* error = new KelM2TuvInternalError("MiscErrorERR_300", "KelM2TuvCatalogError");
  auto* diagnosis = new KelGevDiagnosis("ZEdgeERR_400", "KelM2TuvCatalogError");
  KelListPtrKelBody localisation, context;
  localisation.Append(where);
  context.Append(around);
  diagnosis->SetLocation(&localisation, &context, 1);
  error->SetDiagnosis(diagnosis);
  diagnosis->Release();
  f.face.ManageDiagnosis(error);
  EXPECT_EQ(error->GetDiagnosis(), diagnosis);
  ASSERT_EQ(diagnosis->GetLocationBodies1().Size(), 1);
  EXPECT_EQ(diagnosis->GetLocationBodies1()[1], where);
  ASSERT_EQ(diagnosis->GetLocationBodies2().Size(), 1);
  EXPECT_EQ(diagnosis->GetLocationBodies2()[1], around);
  EXPECT_EQ(diagnosis->GetLocationFlag(), 1);
  error->Flush();
}

TEST(KelM2TuvFaceMake, OnlyTranslatorErrorsAreDiagnosed) {
  FaceFixture f;
  auto* error = new KelError("X", "Y", 7);
  f.face.ManageDiagnosis(error);
  EXPECT_EQ(error->GetDiagnosis(), nullptr);
  error->Flush();
  f.face.ManageDiagnosis(nullptr);
}

// "KelM2TuvLOOPSWAP" exchanges two loops of a selected face at level 0; the loops keep the
// positions they were given.
TEST(KelM2TuvFaceMake, LoopSwapOnRequest) {
  KelM2TuvTraceCapture capture;
  struct Case {
    const char* request;
    int level;
    bool swapped;
  };
  const Case cases[] = {{"MFA(k100).1.2", 0, true},  {"MFA(k100).2.1", 0, true},  {"MFA(k100).1.2", 1, false},
                        {"MFA(k100).1.1", 0, false}, {"MFA(k100).1.3", 0, false}, {"MFA(k100).0.2", 0, false},
                        {"MFA(k100).x.2", 0, false}, {"MFA(k100).2", 0, false},   {"MFA(k101).1.2", 0, false},
                        {"MFA(k100).1.2.3", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    KelM2TuvVars::KelM2TuvLOOPSWAP = c.request;
    FaceFixture f;
    capture.Clear();
    if (KelError* error = f.Make(c.level)) error->Flush();
    EXPECT_EQ(f.face.GetLoop(1), c.swapped ? &f.loop2 : &f.loop1);
    EXPECT_EQ(f.face.GetLoop(2), c.swapped ? &f.loop1 : &f.loop2);
    EXPECT_EQ(f.loop1.GetIndex(), 1);
    EXPECT_EQ(f.loop2.GetIndex(), 2);
    EXPECT_EQ(Has(capture.out, "::Make : KelM2TuvLOOPSWAP : swaploop_OK\n"), c.swapped) << capture.out;
  }
}

// A face whose host faces were built on a failed v-edge fails, even before it has any, and is
// reported with an error: the step's own, or "MiscErrorERR_300" where the step names none.
TEST(KelM2TuvFaceMake, WithdrawingTheFacesOfAVEdgeFailsTheFace) {
  KelM2TuvEngine engine;
  FaceFixture f(&engine);
  f.face.Remove_CFA_built_on_iVED(nullptr);
  EXPECT_FALSE(f.face.IsStillOK());
  const KelM2TuvEngineReports reports(engine);
  ASSERT_EQ(reports.unsuccessful.size(), 1u);
  EXPECT_EQ(reports.unsuccessful[0].object, &f.face);
  const KelError* error = reports.unsuccessful[0].error;
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  ASSERT_EQ(error->GetNLSDiagnosticParamCount(), 1);
  EXPECT_STRNE(error->GetNLSDiagnosticParam(0), "");
}

TEST(KelM2TuvFaceMake, WithdrawingTheFacesOfAVEdgeReportsTheStepsError) {
  KelM2TuvEngine engine;
  FaceFixture f(&engine);
  f.face.Remove_CFA_built_on_iVED(nullptr, "UnMergedEdgeERR_404", "KelM2TuvVContour::CheckInvalidTopology : invalid topology");
  const KelM2TuvEngineReports reports(engine);
  ASSERT_EQ(reports.unsuccessful.size(), 1u);
  const KelError* error = reports.unsuccessful[0].error;
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "UnMergedEdgeERR_404");
  ASSERT_EQ(error->GetNLSDiagnosticParamCount(), 1);
  EXPECT_STREQ(error->GetNLSDiagnosticParam(0), "KelM2TuvVContour::CheckInvalidTopology : invalid topology");
}

}  // namespace

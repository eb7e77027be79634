/*
 * Builds a small cube body on a bench and drives the engine's end-of-transfer checks over it:
 * completion with freezing, the explicit check operator, the cell check and the triple body check.
 * The invalid input comes from turning one face over in its shell, which the cube's valid state is
 * compared with. Engine settings are static variables or environment variables set inside the
 * tests, so they must be in place before the call they influence. A raised error is caught as a
 * pointer and flushed by the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelM2TuvVars.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "KelM2TuvTestObjects.h"
#include "KelM2TuvTraceCapture.h"

namespace {

// The orientation is read before the removal, because the shell can answer for the face only while
// it holds it. Adding it back with the opposite sign (1 becomes -1) keeps all the faces but makes
// this one disagree with its neighbours.
void TurnOver(KelShell* shell, KelFace* face) {
  const int orientation = shell->GetFaceOrientation(face);
  shell->RemoveFace(face);
  shell->AddFace(face, -orientation);
}

TEST(KelM2TuvEngineCompletion, FreezesTheBodiesThatKelM2TuvFreezeBodyNames) {
  struct Case {
    const char* name;
    int freezeBody;  // 1 stands for the cube's own tag
    bool frozen;
  };
  const Case cases[] = {{"None", 0, false}, {"Every", -1, true}, {"ThisOne", 1, true}, {"AnotherOne", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelM2TuvCubeBench bench;
    const int tag = static_cast<int>(bench.cube.body->GetPersistentTag());
    // With a tag of 5, case 1 gives 5 and case 2 gives 1005, which names no body of the bench; 0
    // and -1 pass through unchanged.
    KelM2TuvVars::KelM2TuvFreezeBody = c.freezeBody == 1 ? tag : c.freezeBody == 2 ? tag + 1000 : c.freezeBody;
    bench.engine->F_CompleteBodyControlFreeze(nullptr, bench.cube.body, bench.engine->GetTopData());
    EXPECT_EQ(bench.cube.body->IsFrozen(), c.frozen);
  }
}

TEST(KelM2TuvEngineCompletion, AnInvalidBodyThrowsTheHostsCompletionError) {
  KelM2TuvCubeBench bench;
  TurnOver(bench.cube.shell, bench.cube.faces[3]);
  KelError* error = GevTkCompatCtx(
      [&] { bench.engine->F_CompleteBodyControlFreeze(nullptr, bench.cube.body, bench.engine->GetTopData()); });
  ASSERT_NE(error, nullptr);
  error->Flush();
  EXPECT_FALSE(bench.cube.body->IsFrozen());
  // This call is made outside the catching wrapper, so it must return quietly when there is
  // neither body nor top data.
  bench.engine->F_CompleteBodyControlFreeze(nullptr, nullptr, nullptr);
}

TEST(KelM2TuvEngineCompletion, TheExplicitCheckOperatorReplacesTheCompletion) {
  setenv("KelM2TuvUseExplicitCheckOperator", "1", 1);
  KelM2TuvCubeBench bench;
  KelM2TuvVars::KelM2TuvFreezeBody = -1;
  bench.engine->F_CompleteBodyControlFreeze(nullptr, bench.cube.body, bench.engine->GetTopData());
  // Checked, not completed: nothing froze it.
  EXPECT_FALSE(bench.cube.body->IsFrozen());
  TurnOver(bench.cube.shell, bench.cube.faces[3]);
  KelError* error = GevTkCompatCtx(
      [&] { bench.engine->F_CompleteBodyControlFreeze(nullptr, bench.cube.body, bench.engine->GetTopData()); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), 66);
  error->Flush();
}

TEST(KelM2TuvEngineCheckGRC, ACellOutsideTheEnginesBodiesGoesToTheFatalRoutine) {
  KelM2TuvCubeBench bench;
  KelM2TuvTestMigrObject object(bench.engine.get(), nullptr, 1, 0);
  KelListPtrKelCell cells;
  // The list is captured by reference, so each run sees its cells as they are at that moment.
  auto run = [&] { return GevTkCompatCtx([&] { bench.engine->CheckGRC(&object, cells); }); };
  // The engine has made no body yet: the cube's edge belongs to none of its bodies.
  cells.Append(nullptr);
  cells.Append(bench.cube.edges[0]);
  EXPECT_EQ(run(), nullptr) << "inactive while KelM2TuvCheckGRC is 0";
  KelM2TuvVars::KelM2TuvCheckGRC = 1;
  KelError* error = run();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::FatalId);
  error->Flush();
  cells.RemoveAll();
  EXPECT_EQ(run(), nullptr) << "nothing to check";
  EXPECT_EQ(GevTkCompatCtx([&] { bench.engine->CheckGRC(nullptr, cells); }), nullptr);
}

TEST(KelM2TuvEngineMultipleCheckBodyCells, SumsTheThreeChecksAndPrintsTheirVerdicts) {
  KelM2TuvCubeBench bench;
  KelM2TuvTestMigrObject object(bench.engine.get(), nullptr, 1, 0);
  EXPECT_EQ(MultipleCheckBodyCells(bench.cube.body, &object, "T"), 0) << "nothing without traces";
  KelM2TuvTraceCapture capture;
  EXPECT_EQ(MultipleCheckBodyCells(bench.cube.body, &object, "T"), 0);
  for (const char* key : {"BODYCHECKOK1", "BODYCHECKOK2", "BODYCHECKOK3", "MultipleCheckBodyCells_RESUME [",
                          "T MultipleCheckBodyCells ]"})
    EXPECT_NE(capture.out.find(key), std::string::npos) << key;
  capture.Clear();
  TurnOver(bench.cube.shell, bench.cube.faces[3]);
  // Each of the three checks must add at least one fault to the sum, hence 3 as the lower bound.
  EXPECT_GE(MultipleCheckBodyCells(bench.cube.body, &object, nullptr), 3);
  for (const char* key : {"BODYCHECKKO1", "BODYCHECKKO2", "BODYCHECKKO3"})
    EXPECT_NE(capture.out.find(key), std::string::npos) << key;
  EXPECT_EQ(capture.out.find("MultipleCheckBodyCells ]"), std::string::npos);
  // The body is still the turned-over one, so 0 here comes from the missing object, not from a
  // valid result.
  EXPECT_EQ(MultipleCheckBodyCells(bench.cube.body, nullptr, nullptr), 0);
}

}  // namespace

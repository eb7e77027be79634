#include <gtest/gtest.h>

#include <cstdlib>

#include "KelBody.h"
#include "KelFace.h"
#include "KelLoop.h"
#include "KelM2TuvCheckBehavior.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTuvChecker.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"
#include "KelTopCubeFixture.h"

namespace {

// What is done to the cube's top face (z = 1) before it is checked.
enum class Face { AsBuilt, SurfaceTurned, EmptyInnerLoop };

void Prepare(KelTopCube& cube, Face what) {
  KelFace* face = cube.faces[1];
  if (what == Face::SurfaceTurned) face->SetSurface(face->GetSurface(), -face->GetSurfaceOrientation());
  if (what == Face::EmptyInnerLoop) face->AddDomain(cube.body->CreateLoop(-1), 10);
}

void SetEnv(const char* name, const char* value) {
  if (value) setenv(name, value, 1);
}

// The environment is read once per process: each row runs in its own.
struct Row {
  const char* name;
  const char* integration;  // "KelM2TuvTuv_ExplicitCheckIntegration", unset when null
  const char* commercial;   // "KelM2TuvTuv_CommercialMode"
  const char* hideNullArea; // "KelM2Tuv_HideNullAreaStatus"
  Face face;
  int expected;
};

class KelM2TuvTuvCheckerDecision : public testing::TestWithParam<Row> {};

TEST_P(KelM2TuvTuvCheckerDecision, AnswersWhatTheChosenCheckFinds) {
  const Row& row = GetParam();
  SetEnv("KelM2TuvTuv_ExplicitCheckIntegration", row.integration);
  SetEnv("KelM2TuvTuv_CommercialMode", row.commercial);
  SetEnv("KelM2Tuv_HideNullAreaStatus", row.hideNullArea);
  KelTopCube cube;
  Prepare(cube, row.face);
  EXPECT_EQ(KelM2TuvTuvChecker::StaticCheckTuv(cube.faces[1], nullptr), row.expected);
}

const Row kRows[] = {
    {"ValidFace", nullptr, nullptr, nullptr, Face::AsBuilt, 0},
    // The operator's loop-sense rule sees the outer loop run clockwise on the turned surface.
    {"TurnedFaceByTheOperator", nullptr, nullptr, nullptr, Face::SurfaceTurned, 1},
    // A face of two loops is passed over by the operator, unless the integration asks for it;
    // the face's own check, which decides out of the commercial mode or without integration,
    // finds the empty loop open.
    {"TwoLoopsPassedOver", nullptr, nullptr, nullptr, Face::EmptyInnerLoop, 0},
    {"TwoLoopsOwnCheckOutOfCommercialMode", nullptr, "0", nullptr, Face::EmptyInnerLoop, 1},
    {"TwoLoopsOwnCheckWithoutIntegration", "0", nullptr, nullptr, Face::EmptyInnerLoop, 1},
    {"TwoLoopsNullSense", "2", nullptr, nullptr, Face::EmptyInnerLoop, 2},
    {"TwoLoopsNullSenseHidden", "2", nullptr, "1", Face::EmptyInnerLoop, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, KelM2TuvTuvCheckerDecision, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(KelM2TuvTuvChecker, ChecksBodiesAndAnswersZeroForNothing) {
  KelTopCube cube;
  EXPECT_EQ(KelM2TuvTuvChecker::StaticCheckTuv(nullptr, nullptr), 0);
  EXPECT_EQ(KelM2TuvTuvChecker::StaticCheckTuv(cube.body, nullptr), 0);
  // One face turned over in the shell disagrees with its four neighbours on every edge.
  cube.shell->RemoveFace(cube.faces[1]);
  cube.shell->AddFace(cube.faces[1], -1);
  EXPECT_EQ(KelM2TuvTuvChecker::StaticCheckTuv(cube.body, nullptr), 1);
}

// The face of two loops tells the checks apart: its own check finds it open, the integrated
// operator passes it over.
TEST(KelM2TuvTuvChecker, AMemberCheckerUsesTheOperatorOnlyWhenItsOwnerLetsIt) {
  KelTopCube cube;
  Prepare(cube, Face::EmptyInnerLoop);
  KelM2TuvTuvChecker checker;
  EXPECT_EQ(checker.CheckGeometry(cube.faces[1], nullptr), 1);
  checker._integration = 1;
  EXPECT_EQ(checker.CheckGeometry(cube.faces[1], nullptr), 0);
}

TEST(KelM2TuvTuvChecker, KelM2TuvExplicitCheckRunsTheOperatorOnEveryFaceWithoutLabel) {
  KelTopCube cube;
  Prepare(cube, Face::EmptyInnerLoop);
  KelM2TuvTuvChecker checker;
  checker._integration = 1;
  KelM2TuvVars::KelM2TuvExplicitCheck = 1;
  // Not passed over, and without the loop-sense label the answer is 1, never 2.
  EXPECT_EQ(checker.CheckGeometry(cube.faces[1], nullptr), 1);
  KelM2TuvVars::KelM2TuvExplicitCheck = 2;
  EXPECT_EQ(checker.CheckGeometry(cube.faces[1], nullptr), 1);
}

TEST(KelM2TuvTuvChecker, AppendResultTextNamesTheGeometryAndTheResult) {
  KelTopCube cube;
  KelM2TuvTuvChecker checker;
  KelUnicodeString text("head ");
  EXPECT_EQ(checker.AppendResultText(text, "x "), nullptr);
  checker.CheckGeometry(cube.faces[0], nullptr);
  const std::string expected = "head x KelFace #" + std::to_string(cube.faces[0]->GetPersistentTag()) +
                               " => GetTuvCheckerResult 0\n";
  EXPECT_EQ(std::string(checker.AppendResultText(text, "x ")), expected);
}

// "KelM2Tuvchk" 2 wants the cleaner rule 50 on faces: the check runs under a behaviour of its
// own holding the rule, unless the living behaviour already is the one wanted with the rule.
TEST(KelM2TuvTuvChecker, AFaceIsCheckedUnderTheCleanerRuleItWants) {
  KelTopCube cube;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::KelM2Tuvchk = 2;
  const std::string rule = "KelM2TuvTuvChecker::CheckTuv : M2Tuv additional check rule : ruleid 50";
  const std::string inForce = "KelGevCheckBehavior::GetCurrentFilter()\nKelM2TuvTuvChecker::CheckTuv : Dump : ruleid 50";
  EXPECT_EQ(KelM2TuvTuvChecker::StaticCheckTuv(cube.faces[1], nullptr), 0);
  EXPECT_NE(capture.out.find(rule), std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find(inForce), std::string::npos) << capture.out;
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentBehavior(), KelGevCheckDefault);
  EXPECT_EQ(KelGevCheckBehavior::GetCurrentFilter(), nullptr);

  capture.Clear();
  KelM2TuvCheckBehavior living(KelGevCheckThrowOnError);
  living.AddGevCleanerRule(50);
  EXPECT_EQ(KelM2TuvTuvChecker::StaticCheckTuv(cube.faces[1], nullptr), 0);
  EXPECT_EQ(capture.out.find(rule), std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find(inForce), std::string::npos) << capture.out;
}

}  // namespace

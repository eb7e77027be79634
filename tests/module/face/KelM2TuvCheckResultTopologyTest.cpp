/*
 * Checks CheckResultTopology on a cube, with and without turned faces, through its return value,
 * the captured trace and the files saved in a debug directory. The capture and directory objects
 * are created before the calls whose output they are to hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "KelFace.h"
#include "KelM2TuvCheckResultTopology.h"
#include "KelM2TuvVars.h"
#include "KelTopCubeFixture.h"
#include "KelM2TuvTraceCapture.h"
#include "KelTestDebugDir.h"

namespace {

void TurnSurface(KelFace* face) { face->SetSurface(face->GetSurface(), -face->GetSurfaceOrientation()); }

TEST(KelM2TuvCheckResultTopology, DoesNothingUnlessAsked) {
  KelTopCube cube;
  TurnSurface(cube.faces[0]);
  EXPECT_EQ(CheckResultTopology(cube.factory, cube.body, nullptr, 1e-3), 9999);
}

TEST(KelM2TuvCheckResultTopology, TracesAndSavesEachFaultyFaceNumberingDiagnosesOverTheBody) {
  KelTestDebugDir dir;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  KelTopCube cube;
  EXPECT_EQ(CheckResultTopology(cube.factory, cube.body, nullptr, 1e-3), 1);
  EXPECT_EQ(capture.out.find("CHECK_TOPO"), std::string::npos);
  EXPECT_FALSE(dir.HasFileNamed("CheckTopoError_"));

  TurnSurface(cube.faces[0]);
  TurnSurface(cube.faces[1]);
  // The result is 1 with turned faces just as with none, so only the trace and the saved file tell
  // the two runs apart.
  EXPECT_EQ(CheckResultTopology(cube.factory, cube.body, nullptr, 1e-3), 1);
  EXPECT_NE(capture.out.find("CHECK_TOPO (iface 1, idiag 1)"), std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find("CHECK_TOPO (iface 2, idiag"), std::string::npos);
  // The diagnosis number runs on from face 1, so it cannot be 1 again here.
  EXPECT_EQ(capture.out.find("CHECK_TOPO (iface 2, idiag 1)"), std::string::npos);
  EXPECT_TRUE(dir.HasFileNamed("CheckTopoError_"));
  EXPECT_FALSE(dir.HasFileNamed("CheckTopoWarning_"));
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KelFace.h"
#include "KelM2TuvCheckResultTopology.h"
#include "KelM2TuvVars.h"
#include "KelTopCubeFixture.h"
#include "KelM2TuvTraceCapture.h"
#include "KelTestWorkFolder.h"

namespace {

namespace fs = std::filesystem;

// The debug files written under a directory in the case's own folder.
struct DebugDir {
  fs::path path = fs::path(KelTestWorkFolder()) / "debug";
  DebugDir() {
    fs::create_directories(path);
    setenv("KEL_DEBUG_DIR", path.c_str(), 1);
  }
  ~DebugDir() { fs::remove_all(path); }
  bool HasFileNamed(const std::string& part) const {
    for (const auto& entry : fs::directory_iterator(path))
      if (entry.path().filename().string().find(part) != std::string::npos) return true;
    return false;
  }
};

void TurnSurface(KelFace* face) { face->SetSurface(face->GetSurface(), -face->GetSurfaceOrientation()); }

TEST(KelM2TuvCheckResultTopology, DoesNothingUnlessAsked) {
  KelTopCube cube;
  TurnSurface(cube.faces[0]);
  EXPECT_EQ(CheckResultTopology(cube.factory, cube.body, nullptr, 1e-3), 9999);
}

TEST(KelM2TuvCheckResultTopology, TracesAndSavesEachFaultyFaceNumberingDiagnosesOverTheBody) {
  DebugDir dir;
  KelM2TuvTraceCapture capture;
  KelM2TuvVars::MMM_CHECK_GEOMETRY = 1;
  KelTopCube cube;
  EXPECT_EQ(CheckResultTopology(cube.factory, cube.body, nullptr, 1e-3), 1);
  EXPECT_EQ(capture.out.find("CHECK_TOPO"), std::string::npos);
  EXPECT_FALSE(dir.HasFileNamed("CheckTopoError_"));

  TurnSurface(cube.faces[0]);
  TurnSurface(cube.faces[1]);
  EXPECT_EQ(CheckResultTopology(cube.factory, cube.body, nullptr, 1e-3), 1);
  EXPECT_NE(capture.out.find("CHECK_TOPO (iface 1, idiag 1)"), std::string::npos) << capture.out;
  EXPECT_NE(capture.out.find("CHECK_TOPO (iface 2, idiag"), std::string::npos);
  EXPECT_EQ(capture.out.find("CHECK_TOPO (iface 2, idiag 1)"), std::string::npos);
  EXPECT_TRUE(dir.HasFileNamed("CheckTopoError_"));
  EXPECT_FALSE(dir.HasFileNamed("CheckTopoWarning_"));
}

}  // namespace

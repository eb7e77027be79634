#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMMMFace.h"
#include "KelMMMSurface.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelTestTextFile.h"

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// A followed cube surface with its patches: its grid's size, then its one patch with the
// corners of the face's parameter box. Followed alone, it has no face, whose patch service
// would give the patch's index.
TEST(KelM2TuvFollowPatch, AFollowedSurfaceWritesItsPatchesRowByRow) {
  const fs::path dir = fs::current_path() / "streams" / "follow_patch";
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  setenv("KelM2TuvTracesActive", "1", 1);
  setenv("KelM2TuvObjectFollow", "MSU(k501)", 1);
  setenv("KelM2TuvDefineFollow", "p", 1);
  auto capture = std::make_unique<KelM2TuvTraceCapture>();
  KelGeoFactory* factory = new KelGeoFactory();
  char patchLine[200] = {0};
  {
    KelCubeModel model(factory);
    KelCubeGeometry geometry(model, factory);
    auto* surface = static_cast<KelM2TuvSurface*>(geometry.surfaces[0]->GetM2Tuv());
    ASSERT_NE(surface, nullptr);
    KelListPtrKelSurface pieces;
    surface->GetAvailableGeometry(pieces);
    surface->MakePatch();
    const KelSurLimits& box = geometry.planes[0]->GetLimits();
    snprintf(patchLine, sizeof patchLine, " -1_2_(%.6f,%.6f)_(%.6f,%.6f)SideOnSeam=[0000]\n", box.GetLowU(),
             box.GetLowV(), box.GetHighU(), box.GetHighV());
    EXPECT_EQ(surface->StreamObject("MSU_Make", static_cast<KelM2TuvStream_t>(1), 1), 1);
  }
  factory->Release();
  capture.reset();

  std::string text;
  for (const auto& entry : fs::directory_iterator(dir)) text += KelTestReadTextFile(entry.path().string());
  EXPECT_EQ(Count(text, " List 1 MSU\n"), 1) << text;
  EXPECT_EQ(Count(text, " oriInFace=0 closureOnU=0 closureOnV=0 NU=1 NV=1 ori=1 \n"), 1) << text;
  EXPECT_EQ(Count(text, " List 1 PAT\n"), 1) << text;
  EXPECT_EQ(Count(text, patchLine), 1) << patchLine << text;
}

// A followed cube face written below and at the patch level: at level 0 a list of no surface;
// at level 1 its grid and closures, then its surface, whose one patch has index 0 in the
// face's service and the corners of the face's parameter box.
TEST(KelM2TuvFollowPatch, AFaceAtThePatchLevelWritesItsSurfaceAndItsPatch) {
  const fs::path dir = fs::current_path() / "streams" / "follow_face_patch";
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  setenv("KelM2TuvTracesActive", "1", 1);
  setenv("KelM2TuvObjectFollow", "MFA(k101)", 1);
  setenv("KelM2TuvDefineFollow", "p", 1);
  auto capture = std::make_unique<KelM2TuvTraceCapture>();
  KelGeoFactory* factory = new KelGeoFactory();
  char patchLine[200] = {0};
  {
    KelCubeModel model(factory);
    KelCubeGeometry geometry(model, factory);
    auto* face = static_cast<KelM2TuvFace*>(model.faces[0]->GetM2Tuv());
    KelM2TuvSurface* surface = face->GetM2TuvSurface();
    ASSERT_NE(surface, nullptr);
    // What levels 0 and 1 do to the surface: its pieces, its patches, its closures.
    KelListPtrKelSurface pieces;
    surface->GetAvailableGeometry(pieces);
    surface->MakePatch();
    surface->SetSurfacesRevolution();
    const KelSurLimits& box = geometry.planes[0]->GetLimits();
    snprintf(patchLine, sizeof patchLine, " 0_2_(%.6f,%.6f)_(%.6f,%.6f)SideOnSeam=[0000]\n", box.GetLowU(),
             box.GetLowV(), box.GetHighU(), box.GetHighV());
    for (int level : {0, 1})
      if (KelError* error = GevTkCompatCtx([&] { face->Make(level, nullptr, nullptr); })) error->Flush();
  }
  factory->Release();
  capture.reset();

  std::string text;
  for (const auto& entry : fs::directory_iterator(dir)) text += KelTestReadTextFile(entry.path().string());
  EXPECT_EQ(Count(text, "#MFA_Make 0 List 0 MSU\n"), 1) << text;
  EXPECT_EQ(Count(text, "NUxNV="), 1) << text;
  EXPECT_EQ(Count(text, " closedU=0 closedV=0 isexotic=0 \n"), 1) << text;
  EXPECT_EQ(Count(text, "#MFA_Make 1 List 1 MSU\n"), 1) << text;
  EXPECT_EQ(Count(text, " NU=1 NV=1 "), 1) << text;
  EXPECT_EQ(Count(text, "#MFA_Make 1 List 1 PAT\n"), 1) << text;
  EXPECT_EQ(Count(text, patchLine), 1) << patchLine << text;
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjectStreamFollow.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvTraceMode.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelXlatorTextBuilders.h"

namespace fs = std::filesystem;

namespace {

// A face of one loop over a grid of 2 x 1 patches of the plane, of which only the second
// got a virtual face, with one contour.
struct GridFace {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvPatch patch{b.engine, b.plane, 1, 0, nullptr};
  KelM2TuvVFace* vface;
  GridFace() {
    face->MakeTVFaces(2, 1);
    unsigned char full = 0;
    vface = new KelM2TuvVFace(b.engine, face, &patch, 1, full);
    vface->SetContours(new KelM2TuvObjects);
    vface->GetContours()->Append(new KelM2TuvVContour(vface, nullptr));
    face->SetTVFace(1, 0, vface);
  }
};

void UseStreamDirectory(const char* name) {
  const fs::path dir = fs::current_path() / "streams" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  setenv("KelM2TuvTracesActive", "1", 1);
}

// With its grid the face writes its virtual faces row by row, the empty slot as missing, in
// place of its loops; a virtual face's stream is named with its place in the grid.
TEST(KelM2TuvFollowGrid, AFaceWithItsGridWritesItsVirtualFacesRowByRow) {
  UseStreamDirectory("follow_grid");
  KelM2TuvTraceCapture capture;
  GridFace t;
  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_follow, t.face, {"p"}, {"M2TuvTRACE"}));
  auto* follow = static_cast<KelM2TuvObjectStreamFollow*>(stream.get());
  capture.Clear();
  follow->WriteObject("L", t.face, t.face, 7);
  const std::string& out = capture.out;
  EXPECT_TRUE(Has(out, "#L 7 List 2 VFA\n#L 7 NULL \n#L 7 VFA")) << out;
  EXPECT_TRUE(Has(out, "isFull=0 \n#L 7 List 1 VCO\n")) << out;
  EXPECT_FALSE(Has(out, "MLO")) << out;

  std::unique_ptr<KelM2TuvObjectStream> own(
      MakeObjectStreamOfType(nullptr, M2TuvStream_follow, t.vface, {"p"}, {"M2TuvTRACE"}));
  KelUnicodeString ij;
  AddStrIJ(1, 0, ij, "_", "_");
  const std::string name = own->GetBaseName().ConvertToChar();
  EXPECT_EQ(name.substr(name.size() - strlen(ij.ConvertToChar())), ij.ConvertToChar()) << name;
}

// The tree draws the face's loop, then its virtual face with the contour below it.
TEST(KelM2TuvFollowGrid, TheTreeOfAFaceDrawsItsVirtualFacesAfterItsLoops) {
  KelM2TuvTraceCapture capture;
  GridFace t;
  KelM2TuvTraceModeSet(KelM2TuvTraceModeBitMTREE, true);  // after the engine read its modes
  capture.Clear();
  t.face->DumperThisMTREE(nullptr);
  const size_t loop = capture.out.find("MLO");
  const size_t vface = capture.out.find("VFA[1VCO]-VCO");
  EXPECT_NE(loop, std::string::npos) << capture.out;
  EXPECT_NE(vface, std::string::npos) << capture.out;
  EXPECT_LT(loop, vface) << capture.out;
}

}  // namespace

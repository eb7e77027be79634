#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelFace.h"
#include "KelShell.h"
#include "KelTopCubeFixture.h"
#include "KelTopError.h"
#include "KelTopExport.h"

namespace {
int Occurrences(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}
}  // namespace

TEST(KelTopExport, CubeExportsToAValidSolidOfVolumeOne) {
  KelTopCube cube;
  KelTopExport exported(cube.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-9);
  EXPECT_NEAR(exported.GetArea(), 6.0, 1e-9);
  EXPECT_EQ(exported.GetNbSolids(), 1);
  EXPECT_EQ(exported.GetNbFaces(), 6);
  EXPECT_EQ(exported.GetNbEdges(), 12);
  EXPECT_EQ(exported.GetNbVertices(), 8);

  exported.WriteStep("cube.step");
  std::ifstream in("cube.step");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(Occurrences(text.str(), "ADVANCED_FACE"), 6);
  exported.WriteBrep("cube.brep");
  EXPECT_TRUE(std::ifstream("cube.brep").good());
}

TEST(KelTopExport, CubeWithOneFaceReversedIsRefusedByOcct) {
  KelTopCube cube;
  cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1);
  KelTopExport exported(cube.body);
  EXPECT_FALSE(exported.IsValid());
  EXPECT_FALSE(exported.GetFaults().empty());
}

TEST(KelTopExport, CellWithoutGeometryCannotBeExported) {
  KelTopCube cube;
  cube.faces[2]->SetSurface(nullptr, 1);
  KelError* error = GevTkCompatCtx([&] { KelTopExport exported(cube.body); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelTopError::InvalidBodyId);
  error->Flush();
}

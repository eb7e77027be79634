// Hidden seams end to end: closed models transferred through the M-model library with the
// hidden-seam marking switched on, one process per row. The two sides of a seam, given as two
// M edges, are merged into one host edge at the end of the face's migration; that edge lies
// along the seam of its M face and is marked hidden, whether the face was cut in two about it
// or stays whole; the cut itself, off the seam, is not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "KelBody.h"
#include "KelCell.h"
#include "KelClosedCylinderModel.h"
#include "KelEdge.h"
#include "KelGeoFactory.h"
#include "KelHalfTorusModel.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvVars.h"
#include "KelMMMEdge.h"
#include "KelMathConstants.h"
#include "KelSphereModel.h"
#include "KelTopExport.h"
#include "KelTopHiddenSeamCellDecorator.h"
#include "KelXlatorDebugDir.h"
#include "KelTestWorkFolder.h"

namespace {

struct SeamRow {
  const char* name;
  const char* model;  // "cylinder", "half torus" or "sphere"
  const char* switchName;  // the environment switch set to 1 before the engine reads its switches
  bool cut;
  double volume;
};

void PrintTo(const SeamRow& row, std::ostream* os) { *os << row.name; }

class KelM2TuvHiddenSeamTransfer : public testing::TestWithParam<SeamRow> {};

// The body's hidden edges, and whether the seam M edge's one host edge is among them.
void CheckHiddenSeam(KelMMMEngine& mengine, KelMMMObject* what, KelMMMEdge* seam, KelMMMFace* mface,
                     const SeamRow& row) {
  if (!row.cut) {
    KelM2TuvVars::KelM2TuvFaceSplit = 0;
    KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
  }
  KelBody* body = nullptr;
  ASSERT_TRUE(mengine.MakeTransfer(what, body));
  ASSERT_NE(body, nullptr);
  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetVolume(), row.volume, 1e-6);
  EXPECT_EQ(exported.GetNbSolids(), 1);

  KelListPtrKelCell seamCells;
  ASSERT_TRUE(seam->GetResultingCells(seamCells));
  ASSERT_EQ(seamCells.Size(), 1);
  auto* seamEdge = dynamic_cast<KelEdge*>(seamCells[1]);
  ASSERT_NE(seamEdge, nullptr);
  ASSERT_TRUE(body->HasCell(seamEdge));
  KelListPtrKelCell edges;
  body->GetCells(1, edges);
  int hidden = 0;
  for (int i = 1; i <= edges.Size(); ++i)
    if (KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(edges[i])) ++hidden;
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(seamEdge));
  EXPECT_EQ(hidden, 1);

  // One record per side of the seam, both on the edge that stayed; none on the cut.
  KelM2TuvEngine* engine = dynamic_cast<KelM2TuvFace*>(mface->GetM2Tuv())->GetEngine();
  KelM2TuvHiddenSeamManager* manager = engine->GetHiddenSeamManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetNbHiddenSeamEdges(), 1);
  KelM2TuvHiddenSeamEdge* record = manager->FindHiddenSeamEdge(seamEdge);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetInfos().Size(), 2);
  EXPECT_TRUE(record->IsMarked());
}

TEST_P(KelM2TuvHiddenSeamTransfer, MarksTheMergedSeamEdgeAlone) {
  const SeamRow& row = GetParam();
  setenv(row.switchName, "1", 1);
  // The marked body is saved for debugging: into a directory of this case's own.
  setenv(KelXlatorDebugDir::EnvironmentName, KelTestWorkFolder().c_str(), 1);
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  if (std::string(row.model) == "cylinder") {
    KelClosedCylinderModel cylinder(factory);
    ASSERT_TRUE(cylinder.built);
    CheckHiddenSeam(*cylinder.engine, cylinder.body.get(), cylinder.edges[KelClosedCylinderModel::Seam].get(),
                    cylinder.faces[KelClosedCylinderModel::Lateral].get(), row);
  } else if (std::string(row.model) == "half torus") {
    KelHalfTorusModel torus(factory);
    ASSERT_TRUE(torus.built);
    CheckHiddenSeam(*torus.engine, torus.body.get(), torus.edges[KelHalfTorusModel::Seam].get(),
                    torus.faces[KelHalfTorusModel::Tube].get(), row);
  } else {
    KelSphereModel sphere(factory, KelSphereModel::WithPoleEdges);
    ASSERT_TRUE(sphere.built);
    CheckHiddenSeam(*sphere.engine, sphere.body.get(), sphere.edges[KelSphereModel::Seam].get(), sphere.face.get(),
                    row);
  }
  factory->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KelM2TuvHiddenSeamTransfer,
    testing::Values(SeamRow{"CutCylinder", "cylinder", "KelM2TuvHIDDENSEAM", true, 2 * KelPI},
                    SeamRow{"CutCylinderThroughTheHostSwitch", "cylinder", "KelTopHiddenSeamCell", true, 2 * KelPI},
                    SeamRow{"WholeCylinder", "cylinder", "KelM2TuvHIDDENSEAM", false, 2 * KelPI},
                    SeamRow{"CutHalfTorus", "half torus", "KelM2TuvHIDDENSEAM", true, 2 * KelPI * KelPI},
                    SeamRow{"CutSphere", "sphere", "KelM2TuvHIDDENSEAM", true, 4 * KelPI / 3},
                    SeamRow{"WholeSphere", "sphere", "KelM2TuvHIDDENSEAM", false, 4 * KelPI / 3}),
    [](const testing::TestParamInfo<SeamRow>& info) { return std::string(info.param.name); });

// By default nothing is recorded: the engine has no hidden-seam manager and no edge is marked.
TEST(KelM2TuvHiddenSeamTransfer, NothingIsMarkedByDefault) {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  {
    KelClosedCylinderModel cylinder(factory);
    KelBody* body = nullptr;
    ASSERT_TRUE(cylinder.engine->MakeTransfer(cylinder.body.get(), body));
    ASSERT_NE(body, nullptr);
    KelM2TuvEngine* engine =
        dynamic_cast<KelM2TuvFace*>(cylinder.faces[KelClosedCylinderModel::Lateral]->GetM2Tuv())->GetEngine();
    EXPECT_EQ(engine->GetHiddenSeamManager(), nullptr);
    KelListPtrKelCell edges;
    body->GetCells(1, edges);
    for (int i = 1; i <= edges.Size(); ++i) EXPECT_FALSE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(edges[i]));
  }
  factory->Release();
}

}  // namespace

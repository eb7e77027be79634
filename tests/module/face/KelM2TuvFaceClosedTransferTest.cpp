// Closed faces end to end: models transferred through the M-model library, one engine and one
// process per row, each body checked by the export's validity check.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "KelBody.h"
#include "KelCatalogueRun.h"
#include "KelFixtureFaces.h"
#include "KelMMMEngine.h"
#include "KelMMMTransferAccount.h"
#include "KelModelCatalogue.h"
#include "KelCell.h"
#include "KelEdge.h"
#include "KelClosedCylinderModel.h"
#include "KelGeoFactory.h"
#include "KelHalfTorusModel.h"
#include "KelM2TuvVars.h"
#include "KelMMMObjects.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include "KelPlateWithHoleModel.h"
#include "KelShell.h"
#include "KelSphereModel.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

struct Expected {
  int faces, edges, vertices;
  double volume, area;  // a negative value is not checked
  int solids = -1;      // not checked unless given
};

// The transfer of the object: one body, valid on export, with the counts and measures, no
// unsuccessful object, no warning, and every given M face the father of a face of the body.
template <class Model>
KelBody* TransferAndCheck(Model& model, KelMMMObject* what, const std::vector<KelMMMFace*>& faces, const Expected& e) {
  const KelMMMTransferAccount account(*model.engine, what, faces);
  EXPECT_TRUE(account.answered);
  EXPECT_TRUE(account.unsuccessful.empty());
  for (const std::string& key : account.keys) ADD_FAILURE() << (key.empty() ? "?" : key);
  EXPECT_TRUE(account.warned.empty());
  KelBody* body = account.body;
  if (!body) {
    ADD_FAILURE() << "no body";
    return nullptr;
  }
  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_EQ(exported.GetNbFaces(), e.faces);
  EXPECT_EQ(exported.GetNbEdges(), e.edges);
  EXPECT_EQ(exported.GetNbVertices(), e.vertices);
  if (e.solids >= 0) {
    EXPECT_EQ(exported.GetNbSolids(), e.solids);
  }
  if (e.volume >= 0) {
    EXPECT_NEAR(exported.GetVolume(), e.volume, 1e-6);
  }
  if (e.area >= 0) {
    EXPECT_NEAR(exported.GetArea(), e.area, 1e-6);
  }
  EXPECT_EQ(account.inResult, static_cast<int>(faces.size()));
  return body;
}

// Whether the body holds an edge from a to b, either way: the cut of a face closed along one
// parameter runs along the other, through the middle of the patch.
bool HasEdgeBetween(KelBody* body, const KelMathPoint& a, const KelMathPoint& b) {
  KelListPtrKelCell edges;
  body->GetCells(1, edges);
  for (int i = 1; i <= edges.Size(); ++i) {
    auto* edge = dynamic_cast<KelEdge*>(edges[i]);
    if (!edge) continue;
    KelMathPoint start, end;
    if (!edge->GetVertex(KelEdge::StartSide)->GetCoord(start) || !edge->GetVertex(KelEdge::EndSide)->GetCoord(end))
      continue;
    const double near = 1e-6;
    if ((start.DistanceTo(a) < near && end.DistanceTo(b) < near) || (start.DistanceTo(b) < near && end.DistanceTo(a) < near))
      return true;
  }
  return false;
}

// The cylinder: its lateral face, cut in two along U = pi at the end of its migration, with its
// two seam edges merged, four faces about the seam, the cut and the circles in the four arcs
// of their caps' p-curves; with "KelM2TuvFaceSplit" 0 and "KelDXSplitSurf" the lateral face
// stays whole about its one seam.
//
// With its seam given as one edge used twice by the lateral loop, the cylinder comes out the
// same, a solid; the caller's loop still answers its seam edge twice, and the seam edge's
// results are in the body.
//
// With its lateral surface handed as four quarters, in either seam form, each quarter gives a
// face of its own, the seam's two sides merged into one edge between the last and the first,
// and the circles in the quarters' arcs: six faces, twelve edges, one solid.
struct CylinderRow {
  const char* name;
  std::function<void()> switches;
  Expected expected;
  KelClosedCylinderModel::SeamForm form = KelClosedCylinderModel::TwoSeamEdges;
  KelClosedCylinderModel::LateralForm lateral = KelClosedCylinderModel::OneCylinder;
};

void PrintTo(const CylinderRow& row, std::ostream* os) { *os << row.name; }

class KelM2TuvClosedCylinderTransfer : public testing::TestWithParam<CylinderRow> {};

TEST_P(KelM2TuvClosedCylinderTransfer, GivesOneValidBodyOfItsVolume) {
  const CylinderRow& row = GetParam();
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  {
    KelClosedCylinderModel cylinder(factory, 1.0e-3, 1.0e-2, row.form, row.lateral);
    row.switches();
    std::vector<KelMMMFace*> faces = KelFacesOf(cylinder.faces);
    KelBody* body = TransferAndCheck(cylinder, cylinder.body.get(), faces, row.expected);
    ASSERT_NE(body, nullptr);
    // Closed along U, the face is cut along the line U = pi, from (-1, 0, 0) up to (-1, 0, 2);
    // on the quarters, that line is where the second piece meets the third.
    EXPECT_EQ(HasEdgeBetween(body, {-1, 0, 0}, {-1, 0, KelClosedCylinderModel::Height}), row.expected.faces > 3);
    if (row.form != KelClosedCylinderModel::TwoSeamEdges) {
      KelMMMObjects edges;
      ASSERT_TRUE(cylinder.loops[KelClosedCylinderModel::Lateral]->GetEdges(edges));
      ASSERT_EQ(edges.Size(), 4);
      KelMMMEdge* seam = cylinder.edges[KelClosedCylinderModel::Seam].get();
      EXPECT_EQ(edges[2], seam);
      EXPECT_EQ(edges[4], seam);
      KelListPtrKelCell cells;
      EXPECT_TRUE(seam->GetResultingCells(cells));
      EXPECT_GT(cells.Size(), 0);
      for (int i = 1; i <= cells.Size(); ++i) EXPECT_TRUE(body->HasCell(cells[i])) << i;
    }
  }
  factory->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KelM2TuvClosedCylinderTransfer,
    testing::Values(CylinderRow{"cut", [] {}, {4, 10, 8, 2 * KelPI, -1, 1}},
                    // Without "KelDXSplitSurf" the switch alone does not keep the face whole.
                    CylinderRow{"cutWithoutSplitSurfaces", [] { KelM2TuvVars::KelM2TuvFaceSplit = 0; },
                                {4, 10, 8, 2 * KelPI, -1, 1}},
                    CylinderRow{"uncut",
                                [] {
                                  KelM2TuvVars::KelM2TuvFaceSplit = 0;
                                  KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
                                },
                                {3, 9, 8, 2 * KelPI, -1, 1}},
                    CylinderRow{"seamUsedTwiceCut", [] {}, {4, 10, 8, 2 * KelPI, -1, 1},
                                KelClosedCylinderModel::SeamUsedTwice},
                    CylinderRow{"seamUsedTwiceUncut",
                                [] {
                                  KelM2TuvVars::KelM2TuvFaceSplit = 0;
                                  KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
                                },
                                {3, 9, 8, 2 * KelPI, -1, 1},
                                KelClosedCylinderModel::SeamUsedTwice},
                    CylinderRow{"quarters", [] {}, {6, 12, 8, 2 * KelPI, -1, 1},
                                KelClosedCylinderModel::TwoSeamEdges, KelClosedCylinderModel::FourQuarters},
                    CylinderRow{"spans", [] {}, {6, 12, 8, 2 * KelPI, -1, 1},
                                KelClosedCylinderModel::TwoSeamEdges, KelClosedCylinderModel::FourSpans},
                    CylinderRow{"spansSeamUsedTwice", [] {}, {6, 12, 8, 2 * KelPI, -1, 1},
                                KelClosedCylinderModel::SeamUsedTwice, KelClosedCylinderModel::FourSpans},
                    CylinderRow{"quartersSeamUsedTwice", [] {}, {6, 12, 8, 2 * KelPI, -1, 1},
                                KelClosedCylinderModel::SeamUsedTwice, KelClosedCylinderModel::FourQuarters}),
    [](const testing::TestParamInfo<CylinderRow>& info) { return std::string(info.param.name); });

// The half torus: its tube's face closes along V only, the other parameter of the cylinder's.
// It is cut along the line V = pi, the inner half equator from (1, 0, 0) to (-1, 0, 0), its
// two seam edges merged: four faces about the seam and the cut, the two circles in the four
// arcs of their discs' p-curves. With "KelM2TuvFaceSplit" 0 and "KelDXSplitSurf" the tube's
// face stays whole about its one seam. Volume 2 pi^2 either way.
class KelM2TuvHalfTorusTransfer : public testing::TestWithParam<CylinderRow> {};

TEST_P(KelM2TuvHalfTorusTransfer, GivesOneValidBodyOfItsVolume) {
  const CylinderRow& row = GetParam();
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  {
    KelHalfTorusModel torus(factory);
    ASSERT_TRUE(torus.built);
    row.switches();
    std::vector<KelMMMFace*> faces = KelFacesOf(torus.faces);
    KelBody* body = TransferAndCheck(torus, torus.body.get(), faces, row.expected);
    ASSERT_NE(body, nullptr);
    const double inner = KelHalfTorusModel::MajorRadius - KelHalfTorusModel::MinorRadius;
    EXPECT_EQ(HasEdgeBetween(body, {inner, 0, 0}, {-inner, 0, 0}), row.expected.faces == 4);
  }
  factory->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KelM2TuvHalfTorusTransfer,
    testing::Values(CylinderRow{"cut", [] {}, {4, 10, 8, 2 * KelPI * KelPI, -1, 1}},
                    CylinderRow{"uncut",
                                [] {
                                  KelM2TuvVars::KelM2TuvFaceSplit = 0;
                                  KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
                                },
                                {3, 9, 8, 2 * KelPI * KelPI, -1, 1}}),
    [](const testing::TestParamInfo<CylinderRow>& info) { return std::string(info.param.name); });

// The catalogue's torus, R 2 and r 0.5: one face closed both ways, its two seams each used once
// each way. The sides of both seams are merged, one host edge each; the face is then cut along
// the iso that crosses the seam it found first (the circle along U): the line V = pi, the inner
// equator, a circle of radius 1.5 closed on (1.5, 0, 0). The cut divides the other seam's
// circle there: two faces, the seam along U, the two halves of the seam along V and the cut,
// the two vertices. With "KelM2TuvFaceSplit" 0 and "KelDXSplitSurf" the face stays whole
// about its two seam edges on its one vertex. Volume 2 pi^2 R r^2 = pi^2 either way.
struct CatalogueEngine {
  KelMMMEngine* engine;
};

class KelM2TuvTorusTransfer : public testing::TestWithParam<CylinderRow> {};

TEST_P(KelM2TuvTorusTransfer, MergesBothSeamsIntoOneValidSolidOfItsVolume) {
  const CylinderRow& row = GetParam();
  const KelCatalogueEntry* entry = KelFindCatalogueModel("torus");
  ASSERT_NE(entry, nullptr);
  KelCatalogueRun run(entry->build);
  ASSERT_EQ(run.buildError, "");
  row.switches();
  CatalogueEngine torus{&run.model.GetEngine()};
  KelBody* body = TransferAndCheck(torus, run.model.GetRoot(), run.model.GetFaces(), row.expected);
  if (body) {
    EXPECT_EQ(HasEdgeBetween(body, {1.5, 0, 0}, {1.5, 0, 0}), row.expected.faces == 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KelM2TuvTorusTransfer,
    testing::Values(CylinderRow{"cut", [] {}, {2, 4, 2, KelPI * KelPI, 4 * KelPI * KelPI, 1}},
                    CylinderRow{"uncut",
                                [] {
                                  KelM2TuvVars::KelM2TuvFaceSplit = 0;
                                  KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
                                },
                                {1, 2, 1, KelPI * KelPI, 4 * KelPI * KelPI, 1}}),
    [](const testing::TestParamInfo<CylinderRow>& info) { return std::string(info.param.name); });

// The plate's face transferred on its own: the engine migrates its stored faces at once, so
// the body holds one shell of that one face, of area 4 - pi/4 (the hole's circle in the four
// arcs of its p-curve), and the mode "LMFMigrateDone" is recorded.
TEST(KelM2TuvFaceClosedTransfer, ThePlatesFaceTransferredOnItsOwnGivesOneShellOfItsArea) {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  {
    KelPlateWithHoleModel plate(factory);
    KelBody* body = TransferAndCheck(plate, plate.face.get(), {plate.face.get()}, {1, 8, 8, -1, 4 - KelPI / 4});
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetNbDomains(), 1);
    auto* shell = dynamic_cast<KelShell*>(body->GetDomain(1));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetNbFaces(), 1);
    EXPECT_EQ(KelM2TuvVars::KelM2TuvLMFMigrateDoneValue, 1);
  }
  factory->Release();
}

// The sphere, with or without its pole edges: its one contour runs up one side of the seam and
// down the other, through the poles, and encloses the whole sphere. At the end of its
// migration the two seam sides are merged into one host edge and the face, wrapping around
// its surface, is cut along U = pi into two hemispheres: two faces about the seam and the cut,
// the two poles, four degenerated edges on export. With "KelM2TuvFaceSplit" 0 and
// "KelDXSplitSurf" the face stays whole about its one seam edge. Each row: one valid body of
// area 4 pi and volume 4 pi / 3, and the body's own edges (seam, cut) apart from the
// degenerated ones of the export.
struct SphereRow {
  const char* name;
  KelSphereModel::Poles poles;
  bool cut;
};

void PrintTo(const SphereRow& row, std::ostream* os) { *os << row.name; }

class KelM2TuvSphereTransfer : public testing::TestWithParam<SphereRow> {};

TEST_P(KelM2TuvSphereTransfer, GivesOneValidBodyAboutOneSeamEdge) {
  const SphereRow& row = GetParam();
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  {
    KelSphereModel sphere(factory, row.poles);
    ASSERT_TRUE(sphere.built);
    if (!row.cut) {
      KelM2TuvVars::KelM2TuvFaceSplit = 0;
      KelM2TuvVars::KelM2TuvDXSplitSurf = 1;
    }
    // Each face reaches each pole through a degenerated edge of its own on export.
    const int faces = row.cut ? 2 : 1;
    KelBody* body = TransferAndCheck(sphere, sphere.body.get(), {sphere.face.get()},
                                     {faces, faces + 2 * faces, 2, 4 * KelPI / 3, 4 * KelPI, 1});
    ASSERT_NE(body, nullptr);
    KelListPtrKelCell edges;
    body->GetCells(1, edges);
    EXPECT_EQ(edges.Size(), faces);
  }
  factory->Release();
}

INSTANTIATE_TEST_SUITE_P(Rows, KelM2TuvSphereTransfer,
                         testing::Values(SphereRow{"Cut", KelSphereModel::WithoutPoleEdges, true},
                                         SphereRow{"CutWithPoleEdges", KelSphereModel::WithPoleEdges, true},
                                         SphereRow{"Uncut", KelSphereModel::WithoutPoleEdges, false},
                                         SphereRow{"UncutWithPoleEdges", KelSphereModel::WithPoleEdges, false}),
                         [](const testing::TestParamInfo<SphereRow>& info) { return std::string(info.param.name); });

}  // namespace

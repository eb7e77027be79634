#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelClosedCylinderModel.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelM2TuvVEdge.h"
#include "KelPositionLoop.h"
#include "KelCylinderBandModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVFace.h"
#include "KelPlateWithHoleModel.h"
#include "KelSphereModel.h"
#include "KelCatalogueModel.h"
#include <algorithm>
#include "KelSurLimits.h"
#include "KelEdgeCurve.h"
#include "KelPLine.h"
#include "KelM2TuvPatchSideRecord.h"
#include "KelModelCatalogue.h"
#include "KelPCurve.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"
#include "KelMathConstants.h"
#include "KelMathPoint.h"
#include <cmath>

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

KelM2TuvFace* FaceOf(KelMMMFace* face) { return dynamic_cast<KelM2TuvFace*>(face->GetM2Tuv()); }

// Runs levels first to last of every face, level by level as the shell does; the first
// error's key, empty when none.
std::string RunLevels(const std::vector<KelM2TuvFace*>& faces, int first, int last) {
  for (int level = first; level <= last; ++level)
    for (KelM2TuvFace* face : faces) {
      KelError* error = GevTkCompatCtx([&] { face->Make(level, nullptr, nullptr); });
      if (!error) continue;
      std::string key = error->GetMsgId() ? error->GetMsgId() : "?";
      error->Flush();
      return key + " at level " + std::to_string(level);
    }
  return "";
}

// The sum of the sides of each edge over the loops of the faces: 0 for a closed shell.
int SideSum(const std::vector<KelM2TuvFace*>& faces, const KelM2TuvEdge* edge) {
  int sum = 0;
  for (KelM2TuvFace* face : faces)
    for (int l = 1; l <= face->GetNbLoop(); ++l) {
      KelM2TuvLoop* loop = face->GetLoop(l);
      for (int e = 1; e <= loop->GetNbEdges(); ++e)
        if (loop->GetMED_ind(e) == edge) sum += loop->GetMEDside_ind(e);
    }
  return sum;
}

TEST(KelM2TuvFaceFixtures, TheClosedCylinderIsAClosedShellWhoseLateralLoopRunsAlongItsSeamTwice) {
  Factory factory;
  for (auto form : {KelClosedCylinderModel::TwoSeamEdges, KelClosedCylinderModel::SeamUsedTwice}) {
    KelClosedCylinderModel cylinder(factory.factory, 1.0e-3, 1.0e-2, form);
    ASSERT_TRUE(cylinder.built);
    std::vector<KelM2TuvFace*> faces;
    for (auto& face : cylinder.faces) faces.push_back(FaceOf(face.get()));
    KelM2TuvLoop* lateral = faces[KelClosedCylinderModel::Lateral]->GetLoop(1);
    ASSERT_EQ(lateral->GetNbEdges(), 4);
    const bool twice = form == KelClosedCylinderModel::SeamUsedTwice;
    EXPECT_EQ(lateral->GetMED_ind(2) == lateral->GetMED_ind(4), twice);
    EXPECT_EQ(cylinder.edges[KelClosedCylinderModel::SeamBack] == nullptr, twice);
    // Every edge is used once each way, but for the two sides of the seam, used once each.
    const int sums[KelClosedCylinderModel::NbEdges] = {0, twice ? 0 : 1, 0, -1};
    for (int e = 0; e < KelClosedCylinderModel::NbEdges; ++e) {
      if (!cylinder.edges[e]) continue;
      EXPECT_EQ(SideSum(faces, dynamic_cast<KelM2TuvEdge*>(cylinder.edges[e]->GetM2Tuv())), sums[e]) << e;
    }
    EXPECT_EQ(RunLevels(faces, 0, 2), "");
    KelM2TuvSurface* surface = faces[KelClosedCylinderModel::Lateral]->GetM2TuvSurface();
    EXPECT_TRUE(surface->IsPeriodicAlong(1));
    EXPECT_FALSE(surface->IsPeriodicAlong(2));
    for (int f = KelClosedCylinderModel::Bottom; f <= KelClosedCylinderModel::Top; ++f) {
      EXPECT_FALSE(faces[f]->GetM2TuvSurface()->IsPeriodicAlong(1));
      EXPECT_FALSE(faces[f]->GetM2TuvSurface()->IsPeriodicAlong(2));
    }
  }
}

TEST(KelM2TuvFaceFixtures, ThePlateHasAnOuterLoopOfFourEdgesAndAHoleOfOneCircle) {
  Factory factory;
  KelPlateWithHoleModel plate(factory.factory);
  ASSERT_TRUE(plate.built);
  KelM2TuvFace* face = FaceOf(plate.face.get());
  ASSERT_EQ(face->GetNbLoop(), 2);
  EXPECT_EQ(face->GetLoop(1)->GetNbEdges(), 4);
  ASSERT_EQ(face->GetLoop(2)->GetNbEdges(), 1);
  EXPECT_EQ(face->GetLoop(2)->GetMEDside_ind(1), -1);
  EXPECT_EQ(RunLevels({face}, 0, 2), "");
}

TEST(KelM2TuvFaceFixtures, TheBandHasTwoLoopsOfOneClosedEdgeAndNoSeamEdge) {
  Factory factory;
  KelCylinderBandModel band(factory.factory);
  ASSERT_TRUE(band.built);
  KelM2TuvFace* face = FaceOf(band.face.get());
  ASSERT_EQ(face->GetNbLoop(), 2);
  for (int l = 1; l <= 2; ++l) EXPECT_EQ(face->GetLoop(l)->GetNbEdges(), 1);
  EXPECT_EQ(face->GetLoop(1)->GetMEDside_ind(1), 1);
  EXPECT_EQ(face->GetLoop(2)->GetMEDside_ind(1), -1);
  EXPECT_EQ(RunLevels({face}, 0, 2), "");
  EXPECT_TRUE(face->GetM2TuvSurface()->IsPeriodicAlong(1));
}

}  // namespace

namespace {

// Through level 5 every loop is linked (the last v-edge of each edge chained
// to the first of the next), sided and classified, and no face fails.
void ExpectLinkedAndSided(KelM2TuvFace* face) {
  for (int l = 1; l <= face->GetNbLoop(); ++l) {
    KelM2TuvLoop* loop = face->GetLoop(l);
    const int n = loop->GetNbEdges();
    for (int e = 1; e <= n; ++e) {
      EXPECT_NE(loop->GetMEDside_ind(e), 2) << l << " " << e;
      KelM2TuvEdge* edge = loop->GetMED_ind(e);
      KelM2TuvEdge* next = loop->GetMED_ind(e % n + 1);
      KelM2TuvVEdge* last = edge->Last(loop);
      KelM2TuvVEdge* first = next->First(loop);
      ASSERT_NE(last, nullptr);
      const bool forward = loop->GetMEDside_ind(e) == 1;
      EXPECT_EQ(forward ? last->GetChainNext(face) : last->GetChainPrev(face), first) << l << " " << e;
    }
  }
}

TEST(KelM2TuvFaceFixtures, TheCubeAndThePlatePassLevelsZeroToFiveWithTheirLoopsClassified) {
  Factory factory;
  {
    KelCubeModel cube(factory.factory);
    KelCubeGeometry geometry(cube, factory.factory);
    std::vector<KelM2TuvFace*> faces;
    for (auto& face : cube.faces) faces.push_back(FaceOf(face.get()));
    ASSERT_EQ(RunLevels(faces, 0, 5), "");
    for (KelM2TuvFace* face : faces) {
      EXPECT_EQ(face->GetLoop(1)->GetLoopType(), KelPositionLoop::External);
      ExpectLinkedAndSided(face);
    }
  }
  {
    KelPlateWithHoleModel plate(factory.factory);
    KelM2TuvFace* face = FaceOf(plate.face.get());
    ASSERT_EQ(RunLevels({face}, 0, 5), "");
    EXPECT_EQ(face->GetLoop(1)->GetLoopType(), KelPositionLoop::External);
    EXPECT_EQ(face->GetLoop(2)->GetLoopType(), KelPositionLoop::Internal);
    ExpectLinkedAndSided(face);
  }
}

}  // namespace

namespace {

// With each side of its seam an edge of its own, the cylinder's three faces pass levels 0 to 6:
// the lateral face's one virtual face holds one contour of its ten v-edges (the two circles in
// the four arcs of their caps' p-curves and the two seam edges), both seam v-edges on the seam.
TEST(KelM2TuvFaceFixtures, TheCylinderWithTwoSeamEdgesPassesLevelsZeroToSix) {
  Factory factory;
  KelClosedCylinderModel cylinder(factory.factory);
  std::vector<KelM2TuvFace*> faces;
  for (auto& face : cylinder.faces) faces.push_back(FaceOf(face.get()));
  ASSERT_EQ(RunLevels(faces, 0, 6), "");
  for (KelM2TuvFace* face : faces) {
    int nu = 0, nv = 0;
    KelM2TuvVFace*** grid = face->GetTVFaces(nu, nv);
    ASSERT_EQ(nu * nv, 1);
    ASSERT_NE(grid[0][0], nullptr);
    ASSERT_EQ(grid[0][0]->GetContours()->Size(), 1);
  }
  KelM2TuvFace* lateral = faces[KelClosedCylinderModel::Lateral];
  int nu = 0, nv = 0;
  auto* contour = static_cast<KelM2TuvVContour*>((*lateral->GetTVFaces(nu, nv)[0][0]->GetContours())[1]);
  ASSERT_EQ(contour->GetVEdges()->Size(), 10);
  for (int e : {KelClosedCylinderModel::Seam, KelClosedCylinderModel::SeamBack}) {
    auto* edge = dynamic_cast<KelM2TuvEdge*>(cylinder.edges[e]->GetM2Tuv());
    ASSERT_EQ(edge->GetVEdgesSize(), 1);
    KelM2TuvVEdge* vedge = edge->First(lateral->GetLoop(1));
    EXPECT_TRUE(vedge->GetUVSeamStatus(lateral)) << e;
    EXPECT_NE(contour->GetVEdges()->Locate(vedge), 0) << e;
  }
}

}  // namespace

namespace {

// The sphere, with or without its pole edges, passes levels 0 to 6: its one virtual face holds
// one contour with both seam v-edges on the seam.
TEST(KelM2TuvFaceFixtures, TheSphereWithTwoSeamEdgesPassesLevelsZeroToSix) {
  Factory factory;
  for (auto poles : {KelSphereModel::WithoutPoleEdges, KelSphereModel::WithPoleEdges}) {
    KelSphereModel sphere(factory.factory, poles);
    ASSERT_TRUE(sphere.built);
    KelM2TuvFace* face = FaceOf(sphere.face.get());
    ASSERT_EQ(face->GetLoop(1)->GetNbEdges(), poles == KelSphereModel::WithPoleEdges ? 4 : 2);
    EXPECT_TRUE(face->GetM2TuvSurface()->IsPeriodicAlong(1));
    ASSERT_EQ(RunLevels({face}, 0, 6), "") << poles;
    int nu = 0, nv = 0;
    KelM2TuvVFace*** grid = face->GetTVFaces(nu, nv);
    ASSERT_EQ(nu * nv, 1);
    ASSERT_NE(grid[0][0], nullptr);
    ASSERT_EQ(grid[0][0]->GetContours()->Size(), 1);
    auto* contour = static_cast<KelM2TuvVContour*>((*grid[0][0]->GetContours())[1]);
    for (int e : {KelSphereModel::Seam, KelSphereModel::SeamBack}) {
      auto* edge = dynamic_cast<KelM2TuvEdge*>(sphere.edges[e]->GetM2Tuv());
      KelM2TuvVEdge* vedge = edge->First(face->GetLoop(1));
      ASSERT_NE(vedge, nullptr);
      EXPECT_TRUE(vedge->GetUVSeamStatus(face)) << poles << " " << e;
      EXPECT_NE(contour->GetVEdges()->Locate(vedge), 0) << poles << " " << e;
    }
  }
}

}  // namespace

namespace {

// The sphere's contour, its two seam v-edges on opposite sides of the patch closed through the
// pole sides, encloses the whole patch: it is no degenerate contour, though both v-edges run
// along the same meridian.
TEST(KelM2TuvFaceFixtures, TheSpheresContourAcrossTheSeamIsNotDegenerate) {
  Factory factory;
  for (auto poles : {KelSphereModel::WithoutPoleEdges, KelSphereModel::WithPoleEdges}) {
    KelSphereModel sphere(factory.factory, poles);
    ASSERT_TRUE(sphere.built);
    KelM2TuvFace* face = FaceOf(sphere.face.get());
    ASSERT_EQ(RunLevels({face}, 0, 6), "") << poles;
    int nu = 0, nv = 0;
    auto* contour = static_cast<KelM2TuvVContour*>((*face->GetTVFaces(nu, nv)[0][0]->GetContours())[1]);
    ASSERT_EQ(contour->GetVEdges()->Size(), 2) << poles;
    auto* first = static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[1]);
    auto* second = static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[2]);
    EXPECT_TRUE(contour->EnclosesItsPatchAcrossTheSeam(first, second)) << poles;
    KelM2TuvVEdge* pair[2] = {nullptr, nullptr};
    EXPECT_FALSE(contour->GetVCTVEdgesDegenStatus(M2TuvVCDegenStatus_Degen2VE, pair)) << poles;
    M2TuvVCDegenStatus_t status = M2TuvVCDegenStatus_NotComputed;
    EXPECT_FALSE(contour->GetDegenStatus(status)) << poles;
    EXPECT_EQ(status, M2TuvVCDegenStatus_NotDegen) << poles;
    // One v-edge against itself lies on one side only.
    EXPECT_FALSE(contour->EnclosesItsPatchAcrossTheSeam(first, first)) << poles;
  }
}

}  // namespace

namespace {

KelM2TuvEdge* EdgeOf(const std::unique_ptr<KelMMMEdge>& edge) { return dynamic_cast<KelM2TuvEdge*>(edge->GetM2Tuv()); }

// The seam used twice by the lateral loop, once each way, with one p-line per use: level 0
// gives the second use a seam edge of its own, the twin, holding the p-line of that use (found
// by the loop's neighbours whatever the order of the seam's p-lines), and the cylinder then
// passes levels 0 to 5 with every loop linked, sided and classified, as with two seam edges.
TEST(KelM2TuvFaceFixtures, TheCylinderWithItsSeamUsedTwicePassesLevelsZeroToFive) {
  Factory factory;
  for (auto form : {KelClosedCylinderModel::SeamUsedTwice, KelClosedCylinderModel::SeamUsedTwiceBackFirst}) {
    KelClosedCylinderModel cylinder(factory.factory, 1.0e-3, 1.0e-2, form);
    ASSERT_TRUE(cylinder.built);
    std::vector<KelM2TuvFace*> faces;
    for (auto& face : cylinder.faces) faces.push_back(FaceOf(face.get()));
    ASSERT_EQ(RunLevels(faces, 0, 0), "") << form;
    KelM2TuvLoop* loop = faces[KelClosedCylinderModel::Lateral]->GetLoop(1);
    KelM2TuvEdge* seam = EdgeOf(cylinder.edges[KelClosedCylinderModel::Seam]);
    ASSERT_EQ(loop->GetNbEdges(), 4);
    KelM2TuvEdge* twin = loop->GetMED_ind(4);
    EXPECT_EQ(loop->GetMED_ind(2), seam);
    ASSERT_NE(twin, seam);
    EXPECT_EQ(seam->GetSeamTwin(), twin);
    EXPECT_EQ(twin->GetSeamTwinOf(), seam);
    EXPECT_EQ(twin->GetInterface(), nullptr);
    EXPECT_EQ(twin->GetId(), 0u);
    EXPECT_EQ(loop->GetMEDside_ind(2), 1);
    EXPECT_EQ(loop->GetMEDside_ind(4), -1);
    for (KelM2TuvEdge* med : {seam, twin}) {
      EXPECT_EQ(med->GetNbIncidentLoop(), 1);
      EXPECT_EQ(med->GetIncidentLoop(1), loop);
      ASSERT_EQ(med->GetPCurvesSize(), 1);
    }
    // The up side along u = 2 pi stays the seam's, the side along u = 0 is the twin's.
    const bool backFirst = form == KelClosedCylinderModel::SeamUsedTwiceBackFirst;
    EXPECT_EQ((*seam->GetLPC())[1], cylinder.pcurves[backFirst ? 3 : 2]->GetM2Tuv());
    EXPECT_EQ((*twin->GetLPC())[1], cylinder.pcurves[backFirst ? 2 : 3]->GetM2Tuv());
    EXPECT_EQ(twin->GetVEdgesSize(), 0);

    ASSERT_EQ(RunLevels(faces, 1, 5), "") << form;
    for (KelM2TuvFace* face : faces) {
      EXPECT_EQ(face->GetLoop(1)->GetLoopType(), KelPositionLoop::External) << form;
      ExpectLinkedAndSided(face);
    }
    for (KelM2TuvEdge* med : {seam, twin}) {
      ASSERT_EQ(med->GetVEdgesSize(), 1);
      EXPECT_TRUE(med->First(loop)->GetUVSeamStatus(faces[KelClosedCylinderModel::Lateral])) << form;
    }
  }
}

// The lateral surface handed as four quarters, none of which closes on itself while the grid
// does: the seam used twice gets its twin at level 0 all the same, each use with the p-line
// of its side, on the last quarter and on the first, and the face passes levels 1 to 5 as the
// form with two seam edges does. Both p-lines on one side are left as given.
TEST(KelM2TuvFaceFixtures, OnAClosedGridOfPiecesTheSeamUsedTwiceGetsItsTwin) {
  Factory factory;
  for (auto form : {KelClosedCylinderModel::TwoSeamEdges, KelClosedCylinderModel::SeamUsedTwice,
                    KelClosedCylinderModel::SeamUsedTwiceBackFirst, KelClosedCylinderModel::SeamUsedTwiceOnOneSide}) {
    KelClosedCylinderModel cylinder(factory.factory, 1.0e-3, 1.0e-2, form, KelClosedCylinderModel::FourQuarters);
    ASSERT_TRUE(cylinder.built);
    KelM2TuvFace* lateral = FaceOf(cylinder.faces[KelClosedCylinderModel::Lateral].get());
    ASSERT_EQ(RunLevels({lateral}, 0, 0), "") << form;
    KelM2TuvLoop* loop = lateral->GetLoop(1);
    KelM2TuvEdge* seam = EdgeOf(cylinder.edges[KelClosedCylinderModel::Seam]);
    ASSERT_EQ(loop->GetNbEdges(), 4);
    EXPECT_EQ(loop->GetMED_ind(2), seam);
    if (form == KelClosedCylinderModel::SeamUsedTwiceOnOneSide) {
      EXPECT_EQ(loop->GetMED_ind(4), seam);
      EXPECT_EQ(seam->GetSeamTwin(), nullptr);
      EXPECT_EQ(RunLevels({lateral}, 1, 5), "InvalidDomainERR_410 at level 4");
      continue;
    }
    KelM2TuvEdge* back = form == KelClosedCylinderModel::TwoSeamEdges
                             ? EdgeOf(cylinder.edges[KelClosedCylinderModel::SeamBack])
                             : seam->GetSeamTwin();
    ASSERT_NE(back, nullptr) << form;
    EXPECT_EQ(loop->GetMED_ind(4), back);
    EXPECT_EQ(loop->GetMEDside_ind(4), -1);
    if (form != KelClosedCylinderModel::TwoSeamEdges) {
      const bool backFirst = form == KelClosedCylinderModel::SeamUsedTwiceBackFirst;
      EXPECT_EQ((*seam->GetLPC())[1], cylinder.pcurves[backFirst ? 3 : 2]->GetM2Tuv()) << form;
      EXPECT_EQ((*back->GetLPC())[1], cylinder.pcurves[backFirst ? 2 : 3]->GetM2Tuv()) << form;
    }
    ASSERT_EQ(RunLevels({lateral}, 1, 5), "") << form;
    EXPECT_EQ(loop->GetLoopType(), KelPositionLoop::External) << form;
    for (KelM2TuvEdge* med : {seam, back}) {
      EXPECT_EQ(med->GetNbIncidentLoop(), 1);
      ASSERT_EQ(med->GetVEdgesSize(), 1);
    }
  }
}

// Both p-lines of the seam on one place of the parameter plane: no seam to give two sides to.
// The loop keeps the seam twice, and the face stops at the linking of its edges as it did
// before the twin was made for a real seam.
TEST(KelM2TuvFaceFixtures, ASeamUsedTwiceOnOnePlaceOfThePlaneIsLeftAsGiven) {
  Factory factory;
  KelClosedCylinderModel cylinder(factory.factory, 1.0e-3, 1.0e-2, KelClosedCylinderModel::SeamUsedTwiceOnOneSide);
  ASSERT_TRUE(cylinder.built);
  KelM2TuvFace* lateral = FaceOf(cylinder.faces[KelClosedCylinderModel::Lateral].get());
  ASSERT_EQ(RunLevels({lateral}, 0, 0), "");
  KelM2TuvLoop* loop = lateral->GetLoop(1);
  KelM2TuvEdge* seam = EdgeOf(cylinder.edges[KelClosedCylinderModel::Seam]);
  EXPECT_EQ(loop->GetMED_ind(2), seam);
  EXPECT_EQ(loop->GetMED_ind(4), seam);
  EXPECT_EQ(seam->GetSeamTwin(), nullptr);
  EXPECT_EQ(seam->GetPCurvesSize(), 2);
  EXPECT_EQ(seam->GetNbIncidentLoop(), 2);
  EXPECT_EQ(RunLevels({lateral}, 1, 5), "InvalidDomainERR_410 at level 4");
}

}  // namespace

namespace {

// The caller may delete the seam edge while its loop lives on: the loop then forgets both
// uses, the edge's and its twin's, and nothing points at the twin the edge took with it.
TEST(KelM2TuvFaceFixtures, DeletingTheSeamEdgeTakesItsTwinOutOfTheLoop) {
  Factory factory;
  KelClosedCylinderModel cylinder(factory.factory, 1.0e-3, 1.0e-2, KelClosedCylinderModel::SeamUsedTwice);
  ASSERT_TRUE(cylinder.built);
  std::vector<KelM2TuvFace*> faces;
  for (auto& face : cylinder.faces) faces.push_back(FaceOf(face.get()));
  ASSERT_EQ(RunLevels(faces, 0, 3), "");
  KelM2TuvLoop* loop = faces[KelClosedCylinderModel::Lateral]->GetLoop(1);
  ASSERT_EQ(loop->GetNbEdges(), 4);
  ASSERT_NE(EdgeOf(cylinder.edges[KelClosedCylinderModel::Seam])->GetSeamTwin(), nullptr);
  cylinder.edges[KelClosedCylinderModel::Seam].reset();
  ASSERT_EQ(loop->GetNbEdges(), 2);
  EXPECT_EQ(loop->GetMED_ind(1), EdgeOf(cylinder.edges[KelClosedCylinderModel::BottomCircle]));
  EXPECT_EQ(loop->GetMED_ind(2), EdgeOf(cylinder.edges[KelClosedCylinderModel::TopCircle]));
}

}  // namespace

namespace {

// The catalogue's torus (R 2, r 0.5, one face over [0, 2 pi]^2, its two seams each used once
// each way): every side of its patch runs once round a circle and ends where it starts, which
// is no pole. Each of the four seam v-edges, a closed circle along a side, is on the seam: it
// is moved onto the opposite side of the patch, whose p-line runs the whole period, and lies
// along both sides of the seam. The middle of the moved p-line is the middle of the circle:
// (-2.5, 0, 0) for the circles along U (V = 0 or 2 pi), (1.5, 0, 0) for those along V.
TEST(KelM2TuvFaceFixtures, TheSeamsOfTheTorusAreWholeCirclesOnBothSidesOfThePatch) {
  const KelCatalogueEntry* entry = KelFindCatalogueModel("torus");
  ASSERT_NE(entry, nullptr);
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  KelRef<KelSoftwareConfiguration> configuration =
      KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData{configuration.Get()};
  KelCatalogueModel model{factory.Get(), KelModelResolution, KelModelConfusion, &topData};
  KelError* built = GevTkCompatCtx([&] { entry->build(model); });
  ASSERT_EQ(built, nullptr);
  ASSERT_EQ(model.GetFaces().size(), 1u);
  KelM2TuvFace* face = FaceOf(model.GetFaces()[0]);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(RunLevels({face}, 0, 3), "");
  KelM2TuvLoop* loop = face->GetLoop(1);
  ASSERT_EQ(loop->GetNbEdges(), 4);
  const double t = 2 * KelPI;
  int alongU = 0, alongV = 0;
  for (int e = 1; e <= 4; ++e) {
    KelM2TuvVEdge* vedge = loop->GetMED_ind(e)->First(loop);
    ASSERT_NE(vedge, nullptr);
    EXPECT_EQ(vedge->GetUVSeamStatus(face), 1) << e;
    KelM2TuvPatchSideRecord* given = vedge->GetSideRecord(face, 0);
    KelM2TuvPatchSideRecord* moved = vedge->GetSideRecord(face, 1);
    ASSERT_TRUE(given && moved && moved->GetPCurve()) << e;
    EXPECT_TRUE(moved->IsMOP()) << e;
    EXPECT_EQ(moved->GetSide(), (given->GetSide() + 2) % 4) << e;
    const KelPCurve* pline = moved->GetPCurve();
    const KelSurParam a = pline->EvalSurParam(pline->GetStartParam());
    const KelSurParam b = pline->EvalSurParam(pline->GetEndParam());
    const bool uRuns = std::fabs(a.GetParamV() - b.GetParamV()) < 1e-9;
    (uRuns ? alongU : alongV) += 1;
    const double span = uRuns ? b.GetParamU() - a.GetParamU() : b.GetParamV() - a.GetParamV();
    EXPECT_NEAR(std::fabs(span), t, 1e-9) << e;
    const double fixed = uRuns ? a.GetParamV() : a.GetParamU();
    EXPECT_TRUE(std::fabs(fixed) < 1e-9 || std::fabs(fixed - t) < 1e-9) << e << " at " << fixed;
    KelCrvParam middle;
    middle.SetParam(0.5, pline->GetStartParam(), pline->GetEndParam());
    const KelMathPoint p = pline->EvalPoint(middle);
    const KelMathPoint expected = uRuns ? KelMathPoint(-2.5, 0, 0) : KelMathPoint(1.5, 0, 0);
    EXPECT_NEAR(p.DistanceTo(expected), 0.0, 1e-9) << e;
  }
  EXPECT_EQ(alongU, 2);
  EXPECT_EQ(alongV, 2);
}

// The same torus with its loop starting elsewhere, as other systems write it: at the back use of
// the seam along U, or with each seam running the other way. A seam v-edge moved round the
// whole side is a closed circle, and so is its p-line there: which way they run together cannot
// be told from their ends, only from the v-edge. Each seam keeps one curve of its two p-curves,
// not a circle paired head to tail with itself (apart by its diameter, 5 for the circles along
// U).
TEST(KelM2TuvFaceFixtures, TheSeamsOfATorusKeepOneCurveWhereverItsLoopStarts) {
  for (const bool back : {false, true})
    for (int start = 0; start < 4; ++start) {
      KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
      KelRef<KelSoftwareConfiguration> configuration =
          KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
      KelTopData topData{configuration.Get()};
      KelCatalogueModel m{factory.Get(), KelModelResolution, KelModelConfusion, &topData};
      KelError* built = GevTkCompatCtx([&] {
        const double t = 2 * KelPI;
        const KelSurLimits limits(0, t, 0, t);
        KelSurface* torus = m.GetFactory()->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.5, &limits);
        KelMMMVertex* vertex = m.Vertex({2.5, 0, 0});
        KelMMMEdge* alongU = m.Edge(vertex, vertex);
        KelMMMEdge* alongV = m.Edge(vertex, vertex);
        // Counterclockwise round the box, each p-curve from its edge's start to its end.
        const short o = back ? -1 : 1;
        auto use = [&](KelMMMEdge* edge, short orientation, double u0, double v0, double u1, double v1) {
          KelGeoFactory* f = m.GetFactory();
          return KelCatalogueModel::Use{edge, orientation,
                                        {orientation > 0 ? f->CreatePLine(torus, {u0, v0}, {u1, v1})
                                                         : f->CreatePLine(torus, {u1, v1}, {u0, v0})}};
        };
        std::vector<KelCatalogueModel::Use> uses = {use(alongU, o, 0, 0, t, 0), use(alongV, o, t, 0, t, t),
                                                    use(alongU, static_cast<short>(-o), t, t, 0, t),
                                                    use(alongV, static_cast<short>(-o), 0, t, 0, 0)};
        std::rotate(uses.begin(), uses.begin() + start, uses.end());
        KelMMMFace* face = m.Face(torus);
        m.Loop(face, uses);
        m.Solid(m.Shell({face}));
      });
      ASSERT_EQ(built, nullptr);
      KelM2TuvFace* face = FaceOf(m.GetFaces()[0]);
      ASSERT_NE(face, nullptr);
      ASSERT_EQ(RunLevels({face}, 0, 3), "");
      KelM2TuvLoop* loop = face->GetLoop(1);
      ASSERT_EQ(loop->GetNbEdges(), 4);
      for (int e = 1; e <= 4; ++e) {
        KelM2TuvVEdge* vedge = loop->GetMED_ind(e)->First(loop);
        ASSERT_NE(vedge, nullptr);
        ASSERT_NE(vedge->GetEdgeCurve(), nullptr);
        EXPECT_LE(vedge->GetEdgeCurve()->GetMaxGap(), KelModelResolution)
            << (back ? "seams run back, " : "") << "loop at " << start << ", use " << e;
      }
    }
}

}  // namespace

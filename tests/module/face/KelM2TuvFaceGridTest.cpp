#include <gtest/gtest.h>

#include <memory>

#include "KelFace.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelShell.h"
#include "KelXlatorSaveTuvCollector.h"
#include "KelVertex.h"

namespace {

// A face of one M edge of four v-edges on the plane z = 0, over a grid of 2 x 1 virtual
// faces: the first one's contour holds V1 and V2 and built the cube's face 0, the second
// one's holds V3 and V4 and built face 1. The cube's shell is the target shell.
struct Grid {
  KelM2TuvVEdgeBench b;
  KelM2TuvFace* face = b.Face();
  KelM2TuvLoop* loop = b.Loop(face);
  KelM2TuvEdge* edge = b.Edge({{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}});
  KelM2TuvPatch patch0{b.engine, b.plane, 0, 0, nullptr};
  KelM2TuvPatch patch1{b.engine, b.plane, 1, 0, nullptr};
  KelM2TuvVFace* vfaces[2];
  KelM2TuvVContour* contours[2];
  KelFace* hostFaces[2] = {b.bench.cube.faces[0], b.bench.cube.faces[1]};

  Grid() {
    loop->AddEdge(edge, 1);
    KelM2TuvVEdgeBench::LinkAlong(edge, face);
    face->MakeTVFaces(2, 1);
    KelM2TuvPatch* patches[2] = {&patch0, &patch1};
    for (int k = 0; k < 2; ++k) {
      unsigned char full = 0;
      vfaces[k] = new KelM2TuvVFace(b.engine, face, patches[k], 1, full);
      contours[k] = new KelM2TuvVContour(vfaces[k], V(2 * k + 1));
      contours[k]->InsertVEdge(V(2 * k + 2), 0);
      contours[k]->SetKelFace(hostFaces[k]);
      auto* list = new KelM2TuvObjects;
      list->Append(contours[k]);
      vfaces[k]->SetContours(list);
      face->SetTVFace(k, 0, vfaces[k]);
    }
    face->SetTargetShell(b.bench.cube.shell);
  }
  KelM2TuvVEdge* V(int position) const { return KelM2TuvVEdgeBench::VEdge(edge, position); }
};

TEST(KelM2TuvFaceGrid, ItsSlotsHoldTheVirtualFacesItOwns) {
  Grid t;
  int nu = 0, nv = 0;
  KelM2TuvVFace*** grid = t.face->GetTVFaces(nu, nv);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(nu, 2);
  EXPECT_EQ(nv, 1);
  EXPECT_EQ(grid[1][0], t.vfaces[1]);
  EXPECT_EQ(ThrownKey([&] { t.face->SetTVFace(2, 0, nullptr); }), "MiscErrorERR_300");
  EXPECT_EQ(ThrownKey([&] { t.face->SetTVFace(0, -1, nullptr); }), "MiscErrorERR_300");
  unsigned char full = 0;
  t.face->SetTVFace(0, 0, new KelM2TuvVFace(t.b.engine, t.face, &t.patch0, 1, full));  // the old one goes
  EXPECT_EQ(t.face->GetContourOwning(t.V(1)), nullptr);
}

TEST(KelM2TuvFaceGrid, TheContoursAndHostFacesOfItsVirtualFaces) {
  Grid t;
  EXPECT_EQ(t.face->GetContourOwning(t.V(4)), t.contours[1]);
  EXPECT_EQ(t.face->GetContourOwning(t.V(1)), t.contours[0]);
  KelM2TuvVEdge* stranger = new KelM2TuvVEdge(t.b.engine, t.b.Line({0, 0}, {0, 1}), 1, nullptr);
  EXPECT_EQ(t.face->GetContourOwning(stranger), nullptr);
  stranger->Release();
  for (KelFace* own : t.hostFaces) {
    EXPECT_TRUE(t.face->IsFatherOf(own));
    EXPECT_EQ(t.face->GetFatherOf(own), t.face);
  }
  EXPECT_FALSE(t.face->IsFatherOf(t.b.bench.cube.faces[2]));
  EXPECT_EQ(t.face->GetFatherOf(t.b.bench.cube.faces[2]), nullptr);
  KelListPtrKelCell cells;
  t.face->GetResultingCells(cells);
  ASSERT_EQ(cells.Size(), 2);
  EXPECT_EQ(cells[1], t.hostFaces[0]);
  EXPECT_EQ(cells[2], t.hostFaces[1]);
}

// The face leaves the target shell and its contour, but stays in the factory.
TEST(KelM2TuvFaceGrid, TheFacesBuiltOnAVEdgeAreWithdrawnFromTheTargetShell) {
  Grid t;
  KelShell* shell = t.b.bench.cube.shell;
  ASSERT_EQ(shell->GetNbFaces(), 6);
  t.face->Remove_CFA_built_on_iVED(t.V(2));
  EXPECT_FALSE(t.face->IsStillOK());
  EXPECT_EQ(shell->GetNbFaces(), 5);
  EXPECT_EQ(shell->GetFaceOrientation(t.hostFaces[0]), 0);
  EXPECT_NE(shell->GetFaceOrientation(t.hostFaces[1]), 0);
  EXPECT_EQ(t.contours[0]->GetKelFace(), nullptr);
  EXPECT_EQ(t.contours[1]->GetKelFace(), t.hostFaces[1]);
  EXPECT_EQ(t.hostFaces[0]->GetTypeId(), static_cast<unsigned int>(KelFace::TypeCode));
  EXPECT_FALSE(t.face->IsFatherOf(t.hostFaces[0]));
}

// Whether the vertex at the start of V1 and at the end of V4 was replaced. The level of
// "KelM2Tuvidicead" is read once per process: one value per test.
bool ReplacedAtBothEnds(bool grid) {
  Grid t;
  if (!grid) t.face->DeleteVFaces();
  KelVertex* x1 = t.b.bench.cube.vertices[1];
  KelVertex* x7 = t.b.bench.cube.vertices[7];
  t.V(1)->AssignV0(x1);
  t.V(4)->AssignV1(x1);
  t.face->ReplaceVertex(x1, x7);
  EXPECT_EQ(t.V(1)->GetStartKelVertex() == x7, t.V(4)->GetEndKelVertex() == x7);
  return t.V(1)->GetStartKelVertex() == x7;
}

TEST(KelM2TuvFaceGrid, AVertexIsReplacedInEveryContourOrInTheLoopsVEdges) {
  EXPECT_TRUE(ReplacedAtBothEnds(true));
  EXPECT_TRUE(ReplacedAtBothEnds(false));
}

TEST(KelM2TuvFaceGrid, BelowLevelSixAFaceWithoutGridReplacesNoVertex) {
  KelM2TuvVars::KelM2Tuvidicead = 5;
  EXPECT_FALSE(ReplacedAtBothEnds(false));
}

// The first row's virtual face has no contours made: it answers that the v-edge was replaced;
// the second row's holds none and answers 0. The face keeps the first answer.
TEST(KelM2TuvFaceGrid, AVEdgeReplacedInOneRowStaysReplaced) {
  Grid t;
  int nu = 0, nv = 0;
  unsigned char full = 0;
  t.face->SetTVFace(0, 0, new KelM2TuvVFace(t.b.engine, t.face, &t.patch0, 1, full));
  auto* empty = new KelM2TuvVFace(t.b.engine, t.face, &t.patch1, 1, full);
  empty->SetContours(new KelM2TuvObjects);
  t.face->SetTVFace(1, 0, empty);
  ASSERT_NE(t.face->GetTVFaces(nu, nv), nullptr);
  EXPECT_NE(t.face->MFSuppressVE(t.V(1), nullptr, t.V(2)), 0);
  t.face->SetTVFace(0, 0, nullptr);
  EXPECT_EQ(t.face->MFSuppressVE(t.V(1), nullptr, t.V(2)), 0);
  t.face->DeleteVFaces();
  EXPECT_EQ(t.face->MFSuppressVE(t.V(1), nullptr, t.V(2)), 0);
}

// V1 lies in the first row only: the second row's answer 0 does not undo the first's.
TEST(KelM2TuvFaceGrid, AVEdgeHeldByTheFirstRowOnlyIsReplaced) {
  Grid t;
  EXPECT_NE(t.face->MFSuppressVE(t.V(1), nullptr, t.V(2)), 0);
  EXPECT_EQ(t.contours[0]->GetVEdges()->Locate(t.V(1)), 0);
  EXPECT_EQ(t.contours[1]->GetVEdges()->Size(), 2);
  EXPECT_EQ(t.face->MFSuppressVE(t.V(1), nullptr, t.V(2)), 0);  // held nowhere any more
}

// In debug mode the save collects each contour's host edges, then its host face.
TEST(KelM2TuvFaceGrid, ItsVirtualFacesAreSavedThenDeletedAndTheGridSizeStays) {
  Grid t;
  KelMathDebug::SetActive(true);
  t.V(1)->AssignEdge(t.b.bench.cube.edges[0]);
  const int before = GetSaveCollector()->GetSize();
  t.face->Save();
  EXPECT_EQ(GetSaveCollector()->GetSize(), before + 3);
  KelMathDebug::SetActive(false);
  t.face->DeleteVFaces();
  int nu = 0, nv = 0;
  EXPECT_EQ(t.face->GetTVFaces(nu, nv), nullptr);
  EXPECT_EQ(nu, 2);
  EXPECT_EQ(nv, 1);
  t.face->Save();
  t.face->DeleteVFaces();
  KelListPtrKelCell cells;
  t.face->GetResultingCells(cells);
  EXPECT_EQ(cells.Size(), 0);
}

}  // namespace

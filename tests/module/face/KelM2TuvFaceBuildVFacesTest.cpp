#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvGOBPAnalyser.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSTLVED.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvSurfaceSkip.h"
#include "KelM2TuvVars.h"

namespace {

// One straight piece of a boundary on the patch (i, j) of the grid.
struct Segment {
  int i, j;
  KelSurParam a, b;
};

// A face on a grid of unit patches taken to its level 6: one loop of M edges made of v-edges of
// straight p-lines, each on its patch, linked to the face and chained in the loop's order.
struct GridFace {
  KelM2TuvGridFaceBench b;
  KelM2TuvFace* face = b.face.get();
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(b.engine, face, nullptr, 0)};
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  std::vector<KelM2TuvVEdge*> all;

  GridFace(int nu, int nv, const KelNurbsGrid::Map& map = KelNurbsGrid::Flat) : b(nu, nv, map) {
    face->L0MakeC2Surface();
    face->AddLoop(loop.get(), 0);
  }
  ~GridFace() {
    face->DeleteVFaces();
    edges.clear();
    loop.reset();
  }
  KelM2TuvVEdge* Edge(const Segment& s) {
    edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    auto* vedges = new KelM2TuvObjects;
    KelListPtrKelCurve curves;
    KelRawCollint orientations;
    curves.Append(b.factory->CreatePLine(b.Piece(s.i, s.j), s.a, s.b));
    orientations.Append(1);
    KelSimCurve* curve = b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
    auto* vedge = new KelM2TuvVEdge(b.engine, curve, 1, edges.back().get());
    vedges->Append(vedge);
    edges.back()->SetVEdges(vedges);
    loop->AddEdge(edges.back().get(), 1);
    all.push_back(vedge);
    return vedge;
  }
  void Link(bool closed) {
    for (KelM2TuvVEdge* v : all) v->SetUVData(face, nullptr, nullptr);
    for (size_t n = 0; n + 1 < all.size() + (closed ? 1 : 0); ++n) {
      KelM2TuvVEdge* a = all[n];
      KelM2TuvVEdge* z = all[(n + 1) % all.size()];
      a->SetChainNext(z, face);
      z->SetChainPrev(a, face);
    }
  }
  // Each v-edge in the list of its patch, as the grouping leaves them.
  std::unique_ptr<STLVED_t> Table(const std::vector<int>& patches) const {
    std::unique_ptr<STLVED_t> table(face->L6BuildVFacesAlloc_STLVED(face->NBU(), face->NBV()));
    for (size_t n = 0; n < all.size(); ++n) table->lists[patches[n]].Append(all[n]);
    return table;
  }
  // A virtual face in the slot, with one contour closed by the border of four couples round
  // its patch: a full side towards each neighbour.
  void PutVFace(int i, int j) const {
    unsigned char full = 0;
    auto* vface = new KelM2TuvVFace(b.engine, face, b.Patch(i, j), 1, full);
    auto* contours = new KelM2TuvObjects;
    contours->Append(new KelM2TuvVContour(vface, nullptr));
    vface->SetContours(contours);
    KelM2TuvGridFaceBench::Contour(contours)->MakeBorder();
    face->SetTVFace(i, j, vface);
  }
  KelM2TuvVFace* Slot(int i, int j) const {
    int nu = 0, nv = 0;
    return face->GetTVFaces(nu, nv)[i][j];
  }
};

std::vector<int> PatchIndexes(const KelListPtrKelM2TuvSurfaceSkip& skips) {
  std::vector<int> indexes;
  for (int n = 1; n <= skips.Size(); ++n) indexes.push_back(skips[n]->GetPatchIndex());
  return indexes;
}

}  // namespace

// On a 3 x 3 grid, a loop that jumps from the first column of row 1 to the last patch of row 0
// leaves a gap: the segment from (1.5, 0.5) to (0.5, 2.5) crosses patches (1, 1) then (0, 1).
// A next v-edge on a diagonal neighbour is no gap, and a surface closed over its grid has none.
TEST(KelM2TuvFaceBuildVFaces, GapsOfTheLoopBecomeSkipsOnThePatchesCrossed) {
  {
    GridFace f(3, 3);
    f.Edge({1, 0, {1.5, 0.2}, {1.5, 0.5}});
    f.Edge({0, 2, {0.5, 2.5}, {0.5, 2.8}});
    f.Link(false);
    auto table = f.Table({3, 2});
    KelListPtrKelM2TuvSurfaceSkip gaps;
    EXPECT_EQ(f.face->L6BuildVFacesFillLSSkip_STLVED(table.get(), gaps, nullptr), 0);
    EXPECT_EQ(PatchIndexes(gaps), (std::vector<int>{4, 1}));
  }
  {
    GridFace f(3, 3);
    f.Edge({1, 0, {1.5, 0.2}, {1.5, 0.5}});
    f.Edge({0, 1, {0.5, 1.5}, {0.5, 1.8}});
    f.Link(false);
    auto table = f.Table({3, 1});
    KelListPtrKelM2TuvSurfaceSkip gaps;
    f.face->L6BuildVFacesGetSurfacesSkips_STLVED(table.get(), gaps);
    EXPECT_EQ(gaps.Size(), 0);
  }
  {
    GridFace f(1, 3, KelM2TuvGridFaceBench::Prism);
    f.Edge({0, 0, {0.5, 0.2}, {0.5, 0.5}});
    f.Edge({0, 2, {0.5, 2.5}, {0.5, 2.8}});
    f.Link(false);
    auto table = f.Table({0, 2});
    KelListPtrKelM2TuvSurfaceSkip gaps;
    f.face->L6BuildVFacesGetSurfacesSkips_STLVED(table.get(), gaps);
    EXPECT_EQ(gaps.Size(), 0);
  }
}

// Skips go to the lists of their patches; one on no patch of the grid is deleted with the gap
// list (the leak check sees it).
TEST(KelM2TuvFaceBuildVFaces, SkipTableTakesTheSkipsOfThePatches) {
  GridFace f(3, 3);
  KelM2TuvPatchParam p = f.b.At(0, 0, 0.5, 0.5);
  KelListPtrKelM2TuvSurfaceSkip gaps;
  gaps.Append(new KelM2TuvSurfaceSkip(p, p, 4));
  gaps.Append(new KelM2TuvSurfaceSkip(p, p, -1));
  gaps.Append(new KelM2TuvSurfaceSkip(p, p, 4));
  gaps.Append(new KelM2TuvSurfaceSkip(p, p, 8));
  std::unique_ptr<KelListPtrKelM2TuvSurfaceSkip[]> skips(f.face->L6BuildVFacesAllocTLSSkip(3, 3));
  f.face->L6BuildVFacesSetTLSSkip(skips.get(), gaps);
  EXPECT_EQ(gaps.Size(), 0);
  EXPECT_EQ(skips[4].Size(), 2);
  EXPECT_EQ(skips[8].Size(), 1);
  EXPECT_EQ(f.face->L6BuildVFacesAllocTLSSkip(0, 3), nullptr);
  EXPECT_EQ(f.face->L6BuildVFacesAllocTVFace(3, 0), nullptr);
}

// The standard pairs (full sides, not scanned neighbours) that make a patch wholly inside.
TEST(KelM2TuvFaceBuildVFaces, StandardCasesOfAFullVirtualFace) {
  for (int full = 0; full <= 4; ++full) {
    for (int notScanned = 0; notScanned <= 4 - full; ++notScanned) {
      const bool expected = (full == 1 && notScanned == 3) || (full == 2 && (notScanned == 1 || notScanned == 2)) ||
                            (full == 3 && notScanned <= 1) || full == 4;
      EXPECT_EQ(KelM2TuvFace::CanWeBuildFullVFaceOn_StandardCase(full, notScanned), expected)
          << full << " " << notScanned;
    }
  }
}

// On the grid's states: four full sides make the middle patch full; a patch between a full side
// and an empty patch already passed fails the face, naming the patch.
TEST(KelM2TuvFaceBuildVFaces, FullVirtualFaceDecisionReadsTheNeighbours) {
  {
    GridFace f(3, 3);
    f.face->MakeTVFaces(3, 3);
    for (auto [i, j] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 2}, {2, 1}}) f.PutVFace(i, j);
    EXPECT_TRUE(f.face->CanWeBuildFullVFaceOn(1, 1, 1));
    // A corner with two full sides and no empty neighbour fits no rule.
    EXPECT_FALSE(f.face->CanWeBuildFullVFaceOn(0, 0, 0));
  }
  {
    GridFace f(1, 3);
    f.face->MakeTVFaces(1, 3);
    f.PutVFace(0, 2);
    EXPECT_FALSE(f.face->CanWeBuildFullVFaceOn(0, 0, 0));
    int i = 0, j = 0;
    KelError* error = nullptr;
    const int id = f.face->L6BuildFullVFaces(i, j, &error);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(id, error->GetId());
    EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(f.Slot(0, 1), nullptr);
    error->Flush();
  }
}

// Every virtual face knows the one across each side; on a surface closed over its grid the
// neighbours wrap across the seam.
TEST(KelM2TuvFaceBuildVFaces, NeighboursFollowTheGridAndWrapAcrossTheSeam) {
  {
    GridFace f(3, 3);
    f.face->MakeTVFaces(3, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) f.PutVFace(i, j);
    f.face->L6BuildVFacesSetAdjVFaces();
    KelM2TuvVFace* middle = f.Slot(1, 1);
    EXPECT_EQ(middle->GetAdjVFace(0), f.Slot(1, 0));
    EXPECT_EQ(middle->GetAdjVFace(1), f.Slot(2, 1));
    EXPECT_EQ(middle->GetAdjVFace(2), f.Slot(1, 2));
    EXPECT_EQ(middle->GetAdjVFace(3), f.Slot(0, 1));
    EXPECT_EQ(f.Slot(0, 0)->GetAdjVFace(0), nullptr);
    EXPECT_EQ(f.Slot(0, 0)->GetAdjVFace(3), nullptr);
  }
  {
    GridFace f(1, 3, KelM2TuvGridFaceBench::Prism);
    f.face->MakeTVFaces(1, 3);
    for (int j = 0; j < 3; ++j) f.PutVFace(0, j);
    f.face->L6BuildVFacesSetAdjVFaces();
    EXPECT_EQ(f.Slot(0, 0)->GetAdjVFace(0), f.Slot(0, 2));
    EXPECT_EQ(f.Slot(0, 2)->GetAdjVFace(2), f.Slot(0, 0));
    EXPECT_EQ(f.Slot(0, 0)->GetAdjVFace(1), nullptr);
  }
}

// With contour making left out, a one-patch face whose v-edges make no virtual face is no
// longer still OK, without error; a second run replaces the grid of the first.
TEST(KelM2TuvFaceBuildVFaces, OnePatchFaceWithoutVirtualFaceIsNoLongerStillOK) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    KelM2TuvVars::KelM2TuvSplitMakeContours = method;
    GridFace f(1, 1);
    f.Edge({0, 0, {0.2, 0.2}, {0.8, 0.2}});
    f.Edge({0, 0, {0.8, 0.2}, {0.8, 0.8}});
    f.Edge({0, 0, {0.8, 0.8}, {0.2, 0.8}});
    f.Edge({0, 0, {0.2, 0.8}, {0.2, 0.2}});
    f.Link(true);
    f.face->MakeTVFaces(1, 1);
    f.PutVFace(0, 0);
    KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
    EXPECT_EQ(error, nullptr);
    if (error) error->Flush();
    int nu = 0, nv = 0;
    ASSERT_NE(f.face->GetTVFaces(nu, nv), nullptr);
    EXPECT_EQ(f.Slot(0, 0), nullptr);
    EXPECT_FALSE(f.face->IsStillOK());
  }
}

// An error of the v-edge lists (a thin face alone in its shell) becomes the face's error text
// and is the error that leaves the step.
TEST(KelM2TuvFaceBuildVFaces, ErrorOfTheVEdgeListsLeavesWithTheFaceText) {
  GridFace f(1, 1);
  KelM2TuvShell shell{f.b.engine, nullptr, 600};
  f.Edge({0, 0, {0, 0}, {1, 0}});
  f.Edge({0, 0, {1, 0}, {0, 0}});
  f.Link(true);
  shell.AddFace(f.face, 1);
  f.face->SetFatherShell(&shell);
  KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "ThinFaceERR_414");
  const std::string text = f.face->GetErrorText().ConvertToChar();
  EXPECT_NE(text.find(" : KelM2TuvFace::L6BuildVFaces : KO TLVEdge"), std::string::npos) << text;
  int nu = 0, nv = 0;
  EXPECT_EQ(f.face->GetTVFaces(nu, nv), nullptr);
  error->Flush();
  f.face->SetFatherShell(nullptr);
}

// The moved-end analysers collected by the first phase are corrected before the second, even
// where no patch has v-edges; an analyser whose data are inconsistent fails the step with the
// module's internal error instead of being passed over.
TEST(KelM2TuvFaceBuildVFaces, ContourMakingCorrectsTheMovedEndsBetweenItsPhases) {
  KelM2TuvVars::KelM2TuvSplitMakeContours = 2;
  GridFace f(1, 1);
  f.face->MakeTVFaces(1, 1);
  auto* analyser = new KelM2TuvGOBPAnalyser(f.b.engine, nullptr, 6, M2TuvAnalyserStatus_GOBP);
  f.b.engine->GetOrMakeAnalyserCollector()->Add(analyser);
  std::unique_ptr<STLVED_t> table(f.face->L6BuildVFacesAlloc_STLVED(1, 1));
  int i = 0, j = 0;
  KelError* caught = nullptr;
  KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFacesMakeContours_STLVED(table.get(), nullptr, i, j, &caught); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "MiscErrorERR_300");
  EXPECT_EQ(caught, nullptr);
  EXPECT_EQ(f.Slot(0, 0), nullptr);
  error->Flush();
}

// A square boundary through the outer ring of a 3 x 3 grid: a virtual face on every patch, the
// middle one full, and each knowing its neighbours as the grid gives them.
TEST(KelM2TuvFaceBuildVFaces, BoundaryInTheOuterRingGivesNineVirtualFacesTheMiddleOneFull) {
  KelM2TuvVars::KelM2TuvSplitMakeContours = 2;
  GridFace f(3, 3);
  const double c[] = {0.5, 1, 2, 2.5};
  for (int n = 0; n < 3; ++n) f.Edge({n, 0, {c[n], 0.5}, {c[n + 1], 0.5}});
  for (int n = 0; n < 3; ++n) f.Edge({2, n, {2.5, c[n]}, {2.5, c[n + 1]}});
  for (int n = 0; n < 3; ++n) f.Edge({2 - n, 2, {c[3 - n], 2.5}, {c[2 - n], 2.5}});
  for (int n = 0; n < 3; ++n) f.Edge({0, 2 - n, {0.5, c[3 - n]}, {0.5, c[2 - n]}});
  f.Link(true);
  KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId() << " " << f.face->GetErrorText().ConvertToChar();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ASSERT_NE(f.Slot(i, j), nullptr) << i << " " << j;
  EXPECT_EQ(f.Slot(1, 1)->IsFull(), 1);
  EXPECT_EQ(f.Slot(0, 0)->IsFull(), 0);
  EXPECT_EQ(f.Slot(1, 1)->GetAdjVFace(0), f.Slot(1, 0));
  EXPECT_EQ(f.Slot(1, 1)->GetAdjVFace(1), f.Slot(2, 1));
  EXPECT_EQ(f.Slot(0, 2)->GetAdjVFace(2), nullptr);
  EXPECT_TRUE(f.face->IsStillOK());
}

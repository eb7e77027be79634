#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelMathPoint.h"
#include "KelPLine.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSTLVED.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvVars.h"

namespace {

// One straight piece of a boundary on the patch (i, j) of the grid.
// A p-line from a to b; reversed, it is drawn from b to a and runs against its v-edge.
struct Segment {
  int i, j;
  KelSurParam a, b;
  bool reversed = false;
};

// A face on a flat grid of unit patches taken to its level 6: one loop whose M edges are made
// of v-edges of straight p-lines, each on its patch, linked to the face as the edge level links
// them and chained along the loop in its order.
struct LevelSixFace {
  KelM2TuvGridFaceBench b;
  KelM2TuvFace* face = b.face.get();
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(b.engine, face, nullptr, 0)};
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  std::unique_ptr<STLVED_t> table;

  LevelSixFace(int nu, int nv, const KelNurbsGrid::Map& map = KelNurbsGrid::Flat) : b(nu, nv, map) {
    face->L0MakeC2Surface();
    face->AddLoop(loop.get(), 0);
    table.reset(face->L6BuildVFacesAlloc_STLVED(nu, nv));
  }
  ~LevelSixFace() {
    table.reset();
    edges.clear();
    loop.reset();
  }

  KelM2TuvEdge* Edge(const std::vector<Segment>& segments) {
    edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    auto* vedges = new KelM2TuvObjects;
    for (const Segment& s : segments) {
      KelListPtrKelCurve curves;
      KelRawCollint orientations;
      curves.Append(s.reversed ? b.factory->CreatePLine(b.Piece(s.i, s.j), s.b, s.a)
                               : b.factory->CreatePLine(b.Piece(s.i, s.j), s.a, s.b));
      orientations.Append(s.reversed ? -1 : 1);
      KelSimCurve* curve = b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
      vedges->Append(new KelM2TuvVEdge(b.engine, curve, 1, edges.back().get()));
    }
    edges.back()->SetVEdges(vedges);
    loop->AddEdge(edges.back().get(), 1);
    return edges.back().get();
  }
  static KelM2TuvVEdge* V(const KelM2TuvEdge* edge, int n = 1) {
    return static_cast<KelM2TuvVEdge*>((*edge->GetLVE())[n]);
  }
  // Links every v-edge to the face, then chains them in the loop's order; closed chains the last
  // to the first.
  void Link(bool closed) {
    std::vector<KelM2TuvVEdge*> all;
    for (auto& edge : edges)
      for (int n = 1; n <= edge->GetVEdgesSize(); ++n) all.push_back(V(edge.get(), n));
    for (KelM2TuvVEdge* v : all) v->SetUVData(face, nullptr, nullptr);
    for (size_t n = 0; n + 1 < all.size() + (closed ? 1 : 0); ++n) {
      KelM2TuvVEdge* a = all[n];
      KelM2TuvVEdge* z = all[(n + 1) % all.size()];
      a->SetChainNext(z, face);
      z->SetChainPrev(a, face);
    }
  }
  const KelM2TuvObjects& List(int i, int j) const { return table->lists[i * face->NBV() + j]; }
  bool InList(int i, int j, const KelM2TuvVEdge* v) const { return List(i, j).Locate(v) > 0; }
};

// The thin face of two v-edges along side 0 going there and back, with ends apart by gap: the
// first runs from (0, 0) to (1, 0), the second back from (1, 0) to (gap, 0).
struct ThinFace : LevelSixFace {
  KelM2TuvShell shell{b.engine, nullptr, 600};
  KelM2TuvFace other{b.engine, nullptr, 801};
  explicit ThinFace(double gap, bool otherFace) : LevelSixFace(1, 1) {
    Edge({{0, 0, {0, 0}, {1, 0}}});
    Edge({{0, 0, {1, 0}, {gap, 0}}});
    Link(true);
    shell.AddFace(face, 1);
    if (otherFace) shell.AddFace(&other, 1);
    face->SetFatherShell(&shell);
  }
  ~ThinFace() { face->SetFatherShell(nullptr); }
};

// A face whose v-edges all run along one side is thin: kept when it can be joined to another
// face of its shell later (ends within the resolution), else refused.
TEST(KelM2TuvFaceLVE, ThinFaceIsKeptOnlyWhenItCanBeJoinedLater) {
  struct Case {
    const char* name;
    double gap;
    bool otherFace;
    const char* error;
  };
  const Case cases[] = {
      {"coinciding ends, two faces", 0, true, ""},
      {"ends 0.0005 apart", 0.0005, true, ""},
      // 0.0012 squared is above the squared resolution although far below the resolution.
      {"ends 0.0012 apart", 0.0012, true, "ThinFaceERR_414"},
      {"alone in its shell", 0, false, "ThinFaceERR_414"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThinFace f(c.gap, c.otherFace);
    KelError* error = GevTkCompatCtx([&] { f.face->L6MakeVEdgeLists_STLVED(f.table.get()); });
    EXPECT_STREQ(error ? error->GetMsgId() : "", c.error);
    if (error) error->Flush();
    EXPECT_EQ(f.face->GetInhibitedStatus(), *c.error ? 0 : 1);
    if (!*c.error) {
      EXPECT_EQ(f.List(0, 0).Size(), 2);
    }
  }
}

// A patch whose list holds a single v-edge on a side is never one-sided.
TEST(KelM2TuvFaceLVE, SideScanOfASingleVEdgeIsNotOneSided) {
  LevelSixFace f(2, 1);
  f.Edge({{0, 0, {0.5, 0}, {1, 0}}, {1, 0, {1, 0}, {1.5, 0}}});
  f.Edge({{1, 0, {1.5, 0}, {1.5, 0.5}}, {1, 0, {1.5, 0.5}, {1.2, 0.5}}});
  f.Link(false);
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  ASSERT_EQ(f.List(0, 0).Size(), 1);
  KelRawCollint scanned;
  int closure = -1;
  EXPECT_EQ(f.face->L6TLVEScanSide_STLVED(f.table.get(), scanned, closure), 0);
  EXPECT_EQ(scanned.Size(), 0);
  EXPECT_EQ(closure, 0);
}

// The square [1,2]x[0,1] of patch (1, 0) whose left side is given on patch (0, 0), running down
// u = 1: its matter lies in patch (1, 0), where it moves.
struct SquareAcross : LevelSixFace {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvEdge* left;
  explicit SquareAcross(bool leftReversed = false) : LevelSixFace(2, 1) {
    Edge({{1, 0, {1, 0}, {2, 0}}});
    Edge({{1, 0, {2, 0}, {2, 1}}});
    Edge({{1, 0, {2, 1}, {1, 1}}});
    left = Edge({{0, 0, {1, 1}, {1, 0}, leftReversed}});
    Link(true);
    KelM2TuvVars::KelM2Tuvkpconfpc = 0;
  }
};

TEST(KelM2TuvFaceLVE, BorderVEdgeMovesToThePatchOfItsMatter) {
  for (int inhibited : {0, 1}) {
    SCOPED_TRACE(inhibited);
    SquareAcross f;
    KelM2TuvVEdge* v = LevelSixFace::V(f.left);
    ASSERT_EQ(v->GetUVSide(f.face, f.b.Patch(0, 0)), 1);
    f.face->SetInhibitedStatus(inhibited);
    f.face->L6MakeVEdgeLists_STLVED(f.table.get());
    EXPECT_TRUE(f.InList(1, 0, v));
    EXPECT_EQ(f.List(1, 0).Size(), 4);
    EXPECT_EQ(f.InList(0, 0, v), inhibited == 1);
    EXPECT_EQ(v->IsEXCOnPatch(f.b.Patch(0, 0), f.face), inhibited == 0);
    const KelM2TuvPatchSideRecord* moved = v->GetSideRecordOnPatch(f.face, f.b.Patch(1, 0));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetSide(), 3);
    EXPECT_TRUE(moved->IsMOP());
  }
}

// With the spike test asked (the default), a patch without spike is migrated all the same.
TEST(KelM2TuvFaceLVE, BorderVEdgeMovesWhenTheSpikeTestFindsNone) {
  SquareAcross f;
  KelM2TuvVars::KelM2Tuvkpconfpc = -4;
  f.face->L6MakeVEdgeLists_STLVED(f.table.get());
  KelM2TuvVEdge* v = LevelSixFace::V(f.left);
  EXPECT_TRUE(f.InList(1, 0, v));
  EXPECT_FALSE(f.InList(0, 0, v));
  EXPECT_TRUE(v->IsEXCOnPatch(f.b.Patch(0, 0), f.face));
}

// A tiny v-edge between two v-edges along side 0 of two patches is what the grid cut left of
// the boundary: it goes, from its list and its M edge. Beside two more v-edges it stays.
TEST(KelM2TuvFaceLVE, TinyVEdgeBetweenTwoPatchesIsSuppressed) {
  for (bool third : {false, true}) {
    SCOPED_TRACE(third);
    LevelSixFace f(2, 1);
    KelM2TuvEdge* before = f.Edge({{0, 0, {0.2, 0}, {0.997, 0}}});
    KelM2TuvEdge* tiny = f.Edge({{0, 0, {0.997, 0}, {1, 0}}});
    f.Edge({{1, 0, {1, 0}, {1.5, 0}}, {1, 0, {1.5, 0}, {1.5, 0.5}}});
    if (third) f.Edge({{0, 0, {0.5, 0.5}, {0.2, 0.5}}});
    f.Link(false);
    KelM2TuvVEdge* v = LevelSixFace::V(tiny);
    f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
    ASSERT_TRUE(f.InList(0, 0, v));
    f.face->L6SuppressBorderVEdges_STLVED(f.table.get());
    EXPECT_EQ(tiny->GetVEdgesSize(), third ? 1 : 0);
    EXPECT_EQ(f.InList(0, 0, v), third);
    EXPECT_EQ(before->GetVEdgesSize(), 1);
  }
}

// A spike at the top right corner of patch (0, 0) of a 2 x 1 grid: from (1, 1) along side 2 to
// (0.5, 1) and straight back, between two v-edges of patch (1, 0) that meet at the corner.
struct Spike : LevelSixFace {
  KelM2TuvEdge* before;
  KelM2TuvEdge* out;
  KelM2TuvEdge* back;
  KelM2TuvEdge* after;
  // pieces: the v-edges of the way out; shortBack: the way back stops at (0.7, 1).
  explicit Spike(int pieces, bool shortOut = false) : LevelSixFace(2, 1) {
    before = Edge({{1, 0, {1.5, 1}, {1, 1}}});
    if (shortOut) {
      out = Edge({{0, 0, {1, 1}, {0.7, 1}}});
    } else if (pieces == 1) {
      out = Edge({{0, 0, {1, 1}, {0.5, 1}}});
    } else {
      out = Edge({{0, 0, {1, 1}, {0.75, 1}}, {0, 0, {0.75, 1}, {0.5, 1}}});
    }
    back = Edge({{0, 0, {0.5, 1}, {1, 1}}});
    after = Edge({{1, 0, {1, 1}, {1.5, 0.9}}});
    Link(false);
    face->L6GroupVEdgesByPatch_STLVED(table.get(), 0);
  }
};

TEST(KelM2TuvFaceLVE, SpikeOfTwoVEdgesOnOneBorder) {
  Spike f(1);
  ASSERT_EQ(f.List(0, 0).Size(), 2);
  KelM2TuvObjects la, lb;
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder2_STLVED(f.face, f.table.get(), 0, f.b.Patch(0, 0), la, lb),
            M2TuvkpconfpcTwo);
  EXPECT_EQ(la.Size(), 1);
  EXPECT_EQ(lb.Size(), 1);
  KelM2TuvObjects la1, lb1;
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder1(f.face, f.List(0, 0), f.b.Patch(0, 0), 0, 0, la1, lb1),
            M2TuvkpconfpcTwo);
}

// Three v-edges of M edges that bound this face alone: the spike leaves the patch's list, and the
// v-edges around it are chained to each other.
TEST(KelM2TuvFaceLVE, SpikeOfThreeVEdgesIsTakenOutAndItsNeighboursChained) {
  Spike f(2);
  ASSERT_EQ(f.List(0, 0).Size(), 3);
  KelM2TuvObjects la, lb;
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder2_STLVED(f.face, f.table.get(), 0, f.b.Patch(0, 0), la, lb),
            M2TuvkpconfpcMore);
  f.face->L6MigrBorderVEdges_STLVED(f.table.get());
  EXPECT_EQ(f.List(0, 0).Size(), 0);
  KelM2TuvVEdge* w0 = LevelSixFace::V(f.before);
  KelM2TuvVEdge* w3 = LevelSixFace::V(f.after);
  EXPECT_EQ(w0->GetChainNext(f.face), w3);
  EXPECT_EQ(w3->GetChainPrev(f.face), w0);
}

// The same spike when one of its M edges bounds another face too: not this face's to drop.
TEST(KelM2TuvFaceLVE, SpikeOnAnEdgeOfTwoFacesStays) {
  Spike f(2);
  KelM2TuvLoop otherLoop(f.b.engine, nullptr, nullptr, 0);
  f.back->SetIncidentLoop(2, &otherLoop);
  ASSERT_EQ(f.back->GetNbIncidentFace(), 2);
  KelM2TuvObjects la, lb;
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder2_STLVED(f.face, f.table.get(), 0, f.b.Patch(0, 0), la, lb),
            M2TuvkpconfpcNone);
  f.back->ResetIncidentLoopData();
}

TEST(KelM2TuvFaceLVE, SpikeIsKeptWithAPositiveSwitch) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::KelM2Tuvkpconfpc = 1;
  Spike f(2);
  f.face->L6MigrBorderVEdges_STLVED(f.table.get());
  EXPECT_EQ(f.List(0, 0).Size(), 3);
}

// Groups meeting at one end only: the shorter v-edge lies on the longer one and goes, from the
// table and its M edge; the longer one stays to be migrated.
TEST(KelM2TuvFaceLVE, SpikeMeetingAtOneEndDeletesTheShorterVEdge) {
  Spike f(1, true);
  KelM2TuvVEdge* longer = LevelSixFace::V(f.back);
  KelM2TuvObjects la, lb;
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder2_STLVED(f.face, f.table.get(), 0, f.b.Patch(0, 0), la, lb),
            M2TuvkpconfpcNone);
  EXPECT_EQ(f.out->GetVEdgesSize(), 0);
  ASSERT_EQ(f.List(0, 0).Size(), 1);
  EXPECT_EQ(f.List(0, 0)[1], longer);
  EXPECT_EQ(la.Locate(longer) + lb.Locate(longer), 1);
  EXPECT_EQ(la.Size() + lb.Size(), 1);
}

// V-edges on two sides of the patch are no spike.
TEST(KelM2TuvFaceLVE, VEdgesOnTwoSidesAreNoSpike) {
  LevelSixFace f(2, 1);
  f.Edge({{0, 0, {1, 1}, {0.5, 1}}});
  f.Edge({{0, 0, {1, 0.5}, {1, 1}}});
  f.Link(false);
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  ASSERT_EQ(f.List(0, 0).Size(), 2);
  KelM2TuvObjects la, lb, la1, lb1;
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder2_STLVED(f.face, f.table.get(), 0, f.b.Patch(0, 0), la, lb),
            M2TuvkpconfpcNone);
  EXPECT_EQ(KelM2TuvFace::AreNVEOnSameBorder1(f.face, f.List(0, 0), f.b.Patch(0, 0), 0, 0, la1, lb1),
            M2TuvkpconfpcNone);
}

// Around the prism closed in V, a face bounded by the circle u = 1 alone, in two v-edges per
// facet along side 1: thin by the side scan, but the surface closes it.
TEST(KelM2TuvFaceLVE, FaceClosedByItsSurfaceIsNotThin) {
  LevelSixFace f(1, 3, KelM2TuvGridFaceBench::Prism);
  std::vector<Segment> circle;
  for (int j = 0; j < 3; ++j) {
    circle.push_back({0, j, {1, j + 0.0}, {1, j + 0.5}});
    circle.push_back({0, j, {1, j + 0.5}, {1, j + 1.0}});
  }
  f.Edge(circle);
  f.Link(true);
  KelM2TuvShell shell(f.b.engine, nullptr, 600);
  shell.AddFace(f.face, 1);
  f.face->SetFatherShell(&shell);
  KelRawCollint scanned;
  int closure = 0;
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  EXPECT_EQ(f.face->L6TLVEScanSide_STLVED(f.table.get(), scanned, closure), 1);
  EXPECT_EQ(scanned.Size(), 3);
  EXPECT_EQ(closure, 1);
  EXPECT_EQ(GevTkCompatCtx([&] { f.face->L6MakeVEdgeLists_STLVED(f.table.get()); }), nullptr);
  EXPECT_EQ(f.face->GetInhibitedStatus(), 1);
  f.face->SetFatherShell(nullptr);
}

// Across the seam of the prism, two passes of the boundary along v = 0 of patch (0, 0), each
// coming from and going back into patch (0, 2): they face each other and are left out of
// patch (0, 0), whose list stays empty.
TEST(KelM2TuvFaceLVE, FacingSeamVEdgesAreExcluded) {
  LevelSixFace f(1, 3, KelM2TuvGridFaceBench::Prism);
  f.Edge({{0, 2, {0.2, 2.5}, {0.2, 3}}});
  KelM2TuvEdge* a = f.Edge({{0, 0, {0.2, 0}, {0.8, 0}}});
  f.Edge({{0, 2, {0.8, 3}, {0.9, 2.5}}, {0, 2, {0.9, 2.5}, {0.8, 3}}});
  KelM2TuvEdge* b = f.Edge({{0, 0, {0.8, 0}, {0.2, 0}}});
  f.Edge({{0, 2, {0.2, 3}, {0.2, 2.5}}});
  f.Link(true);
  KelM2TuvVEdge* va = LevelSixFace::V(a);
  KelM2TuvVEdge* vb = LevelSixFace::V(b);
  ASSERT_EQ(va->GetUVSeamStatus(f.face), 1);
  ASSERT_EQ(vb->GetUVSeamStatus(f.face), 1);
  f.face->L6MakeVEdgeLists_STLVED(f.table.get());
  EXPECT_TRUE(va->IsEXCOnPatch(f.b.Patch(0, 0), f.face));
  EXPECT_TRUE(vb->IsEXCOnPatch(f.b.Patch(0, 0), f.face));
  EXPECT_EQ(f.List(0, 0).Size(), 0);
}

// A face on one patch: no spike test and no move, but tiny v-edges still go.
TEST(KelM2TuvFaceLVE, OnePatchFaceOnlySuppresses) {
  LevelSixFace f(1, 1);
  f.Edge({{0, 0, {0.2, 0}, {0.997, 0}}});
  KelM2TuvEdge* tiny = f.Edge({{0, 0, {0.997, 0}, {1, 0}}});
  f.Edge({{0, 0, {1, 0}, {1, 0.5}}});
  f.Link(false);
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  const KelM2TuvObjects before(f.List(0, 0));
  f.face->L6MigrBorderVEdges_STLVED(f.table.get());
  EXPECT_EQ(f.List(0, 0).Size(), before.Size());
  // Three v-edges in the list: the suppression leaves it.
  f.face->L6SuppressBorderVEdges_STLVED(f.table.get());
  EXPECT_EQ(tiny->GetVEdgesSize(), 1);
}

// Only v-edges shorter than 5 TolPTIN form the first group; with "KelM2TuvSUBOVE" 0 the second
// group is empty, so a v-edge of chord 0.008 (above 5 TolPTIN, below TolCVIN) stays.
TEST(KelM2TuvFaceLVE, SecondGroupOfShortVEdgesFollowsItsFactor) {
  for (int subove : {1, 0}) {
    SCOPED_TRACE(subove);
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvSUBOVE = subove;
    LevelSixFace f(2, 1);
    f.Edge({{0, 0, {0.2, 0}, {0.992, 0}}});
    KelM2TuvEdge* shortOne = f.Edge({{0, 0, {0.992, 0}, {1, 0}}});
    f.Edge({{1, 0, {1, 0}, {1.5, 0}}});
    f.Link(false);
    f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
    f.face->L6SuppressBorderVEdges_STLVED(f.table.get());
    // Its neighbours lie on two patches, not one: the same-patch test fails, and no elbow.
    EXPECT_EQ(shortOne->GetVEdgesSize(), 1);
  }
}

// A face kept although thin can hold a v-edge in two lists: suppressed from one, it leaves both
// before it is deleted.
TEST(KelM2TuvFaceLVE, SuppressedVEdgeLeavesEveryList) {
  LevelSixFace f(2, 1);
  f.Edge({{0, 0, {0.2, 0}, {0.997, 0}}});
  KelM2TuvEdge* tiny = f.Edge({{0, 0, {0.997, 0}, {1, 0}}});
  f.Edge({{1, 0, {1, 0}, {1.5, 0}}});
  f.Link(false);
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  KelM2TuvVEdge* v = LevelSixFace::V(tiny);
  f.table->lists[1].Append(v);
  f.table->lists[1].Append(v);
  f.face->L6SuppressBorderVEdges_STLVED(f.table.get());
  EXPECT_EQ(tiny->GetVEdgesSize(), 0);
  for (int k = 0; k < f.table->size; ++k) EXPECT_EQ(f.table->lists[k].Locate(v), 0) << k;
}

// After the level, a v-edge moved onto the neighbouring patch and excluded from its own one is
// rebuilt on the p-curve its face now uses, when "KelM2TuvRebuildEdgeCurves" (read once per
// process) asks for it.
// A v-edge whose p-curve runs against it keeps its start and end through the rebuild.
void RebuildAfterTheMove(int rebuild, bool reversed = false) {
  KelM2TuvSwitchSnapshot switches;
  KelM2TuvVars::KelM2TuvRebuildEdgeCurves = rebuild;
  SquareAcross f(reversed);
  f.face->L6MakeVEdgeLists_STLVED(f.table.get());
  KelM2TuvVEdge* v = LevelSixFace::V(f.left);
  const KelPCurve* moved = v->GetSideRecordOnPatch(f.face, f.b.Patch(1, 0))->GetPCurve();
  KelEdgeCurve* before = v->GetEdgeCurve();
  ASSERT_EQ(before->GetNumberOfCurves(), 2);
  f.face->MFA_L6RebuildEdgeCurvesIfNecessary();
  if (rebuild == 0) {
    EXPECT_EQ(v->GetEdgeCurve(), before);
  } else {
    ASSERT_NE(v->GetEdgeCurve(), before);
    ASSERT_EQ(v->GetEdgeCurve()->GetNumberOfCurves(), 1);
    EXPECT_EQ(v->GetEdgeCurve()->GetCurve(1), moved);
    const double r = f.b.factory->GetResolution();
    EXPECT_NEAR(v->GetStartMPt()->y, 1, r);
    EXPECT_NEAR(v->GetEndMPt()->y, 0, r);
  }
}

TEST(KelM2TuvFaceLVE, MovedVEdgeIsRebuiltOnItsNewPCurve) { RebuildAfterTheMove(2); }
TEST(KelM2TuvFaceLVE, MovedVEdgeRunningAgainstItsPCurveKeepsItsEnds) { RebuildAfterTheMove(2, true); }
TEST(KelM2TuvFaceLVE, NothingIsRebuiltByDefault) { RebuildAfterTheMove(0); }

// A v-edge too short to move stays on its patch and in its list.
TEST(KelM2TuvFaceLVE, VEdgeTooShortToMoveStays) {
  LevelSixFace f(2, 1);
  f.Edge({{1, 0, {1.5, 0.5}, {1, 0.5}}});
  KelM2TuvEdge* tiny = f.Edge({{0, 0, {1, 0.5}, {1, 0.4996}}});
  f.Link(false);
  KelM2TuvVEdge* v = LevelSixFace::V(tiny);
  ASSERT_EQ(v->GetUVSide(f.face, f.b.Patch(0, 0)), 1);
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  f.face->L6MigrBorderVEdges_STLVED(f.table.get());
  EXPECT_TRUE(f.InList(0, 0, v));
  EXPECT_FALSE(f.InList(1, 0, v));
  EXPECT_FALSE(v->IsEXCOnPatch(f.b.Patch(0, 0), f.face));
  EXPECT_EQ(v->GetUVPatches(f.face), 1);
}

// A v-edge along u = 1 with its matter on its own patch, registered inside the neighbour too,
// leaves the neighbour: out of its list, with EXC there.
TEST(KelM2TuvFaceLVE, VEdgeWithItsMatterOnItsPatchLeavesTheNeighbour) {
  LevelSixFace f(2, 1);
  f.edges.push_back(std::make_unique<KelM2TuvEdge>(f.b.engine, nullptr, 0));
  KelM2TuvEdge* edge = f.edges.back().get();
  KelListPtrKelCurve curves;
  KelRawCollint orientations;
  KelPLine* own = f.b.factory->CreatePLine(f.b.Piece(0, 0), {1, 0.2}, {1, 0.8});
  KelPLine* there = f.b.factory->CreatePLine(f.b.Piece(1, 0), {1, 0.2}, {1, 0.8});
  curves.Append(own);
  curves.Append(there);
  orientations.Append(1);
  orientations.Append(1);
  auto* vedges = new KelM2TuvObjects;
  auto* v = new KelM2TuvVEdge(
      f.b.engine, f.b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6), 1, edge);
  vedges->Append(v);
  edge->SetVEdges(vedges);
  f.loop->AddEdge(edge, 1);
  KelM2TuvPatchSideRecord records[2];
  records[0].SetPP0(f.b.At(0, 0, 1, 0.2), 1);
  records[0].SetPP1(f.b.At(0, 0, 1, 0.8), 1);
  records[0].SetPCurve(own);
  records[1].SetPP0(f.b.At(1, 0, 1, 0.2), 4);
  records[1].SetPP1(f.b.At(1, 0, 1, 0.8), 4);
  records[1].SetPCurve(there);
  const KelM2TuvPatchSideRecord* given[2] = {&records[0], &records[1]};
  const unsigned char seam = 0;
  v->SetUVData(f.face, given, &seam);
  f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
  ASSERT_TRUE(f.InList(1, 0, v));
  f.face->L6MigrBorderVEdgesPatch_STLVED(f.b.Patch(0, 0), f.table.get());
  EXPECT_TRUE(f.InList(0, 0, v));
  EXPECT_FALSE(f.InList(1, 0, v));
  EXPECT_TRUE(v->IsEXCOnPatch(f.b.Patch(1, 0), f.face));
  EXPECT_FALSE(v->IsEXCOnPatch(f.b.Patch(0, 0), f.face));
}

// With every v-edge taken as lying on a seam ("KelM2Tuv_NOSeamCriterion", read once per
// process), a face along side 3 of one patch and side 1 of the other, facing sides, is thin by
// the seam criterion; along sides 3 and 2 it is not.
TEST(KelM2TuvFaceLVE, SeamCriterionOnFacingSides) {
  setenv("KelM2Tuv_NOSeamCriterion", "1", 1);
  for (bool facing : {true, false}) {
    SCOPED_TRACE(facing);
    LevelSixFace f(2, 1);
    f.Edge({{0, 0, {0, 0.8}, {0, 0.5}}, {0, 0, {0, 0.5}, {0, 0.2}}});
    if (facing)
      f.Edge({{1, 0, {2, 0.2}, {2, 0.5}}, {1, 0, {2, 0.5}, {2, 0.8}}});
    else
      f.Edge({{1, 0, {1.8, 1}, {1.5, 1}}, {1, 0, {1.5, 1}, {1.2, 1}}});
    f.Link(false);
    f.face->L6GroupVEdgesByPatch_STLVED(f.table.get(), 0);
    KelRawCollint scanned;
    int closure = 0;
    EXPECT_EQ(f.face->L6TLVEScanSide_STLVED(f.table.get(), scanned, closure), facing ? 1 : 0);
    EXPECT_EQ(scanned.Size(), 2);
    EXPECT_EQ(closure, 0);
  }
  unsetenv("KelM2Tuv_NOSeamCriterion");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelFace.h"
#include "KelM2TuvBorder.h"
#include "KelM2TuvCouple.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

struct Piece {
  int i, j;
  KelSurParam a, b;
};

// A face on a grid of unit patches with loops of M edges, each M edge made of v-edges of
// straight p-lines on the patches it crosses, chained in each loop's order, taken through its
// level 6 and then the steps of level 7. The first loop is made with the face; Loop starts the
// next one.
struct GridLoopFace {
  KelM2TuvGridFaceBench b;
  KelM2TuvFace* face = b.face.get();
  std::vector<std::unique_ptr<KelM2TuvLoop>> loops;
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  std::vector<std::vector<KelM2TuvVEdge*>> chains;
  std::vector<KelM2TuvVEdge*> all;

  GridLoopFace(int nu, int nv) : b(nu, nv) {
    KelM2TuvIdleObject idle(b.engine);
    b.engine->MakeTransfer(&idle);
    face->L0MakeC2Surface();
    Loop();
  }
  ~GridLoopFace() {
    face->DeleteVFaces();
    edges.clear();
    loops.clear();
  }
  void Loop() {
    loops.push_back(std::make_unique<KelM2TuvLoop>(b.engine, face, nullptr, 0));
    face->AddLoop(loops.back().get(), 0);
    chains.emplace_back();
  }
  void Edge(const std::vector<Piece>& pieces) {
    edges.push_back(std::make_unique<KelM2TuvEdge>(b.engine, nullptr, 0));
    auto* vedges = new KelM2TuvObjects;
    for (const Piece& s : pieces) {
      KelListPtrKelCurve curves;
      KelRawCollint orientations;
      curves.Append(b.factory->CreatePLine(b.Piece(s.i, s.j), s.a, s.b));
      orientations.Append(1);
      KelSimCurve* curve = b.factory->GetProtectedInterface()->CreateSimCurve(curves, orientations, 1e-6);
      auto* vedge = new KelM2TuvVEdge(b.engine, curve, 1, edges.back().get());
      vedges->Append(vedge);
      all.push_back(vedge);
      chains.back().push_back(vedge);
    }
    edges.back()->SetVEdges(vedges);
    loops.back()->AddEdge(edges.back().get(), 1);
  }
  // A polygon of one-piece M edges on patch (i, j), as a loop of its own.
  void Polygon(int i, int j, const std::vector<KelSurParam>& points) {
    if (!chains.back().empty()) Loop();
    for (size_t n = 0; n < points.size(); ++n) Edge({{i, j, points[n], points[(n + 1) % points.size()]}});
  }
  void Link() {
    for (KelM2TuvVEdge* v : all) v->SetUVData(face, nullptr, nullptr);
    for (const auto& chain : chains) {
      for (size_t n = 0; n < chain.size(); ++n) {
        KelM2TuvVEdge* a = chain[n];
        KelM2TuvVEdge* z = chain[(n + 1) % chain.size()];
        a->SetChainNext(z, face);
        z->SetChainPrev(a, face);
      }
    }
  }
  // Levels 6 and 7 into a new shell of the working body; the error of either, null when none.
  KelError* Run(KelShell*& shell) {
    if (KelError* error = GevTkCompatCtx([&] { face->L6BuildVFaces(); })) return error;
    KelBody* working = b.engine->GetWorkingBody();
    shell = working->CreateShell(3);
    working->AddDomain(shell, 3);
    return Level7(shell);
  }
  template <class Step>
  void EachVFace(Step step) {
    int nu = 0, nv = 0;
    KelM2TuvVFace*** grid = face->GetTVFaces(nu, nv);
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j)
        if (grid[i][j]) step(grid[i][j]);
  }
  // Level 7 as the face runs it, the faces added to the shell.
  KelError* Level7(KelShell* shell) {
    return GevTkCompatCtx([&] {
      EachVFace([](KelM2TuvVFace* v) { v->SplitAdjacentCouples(); });
      face->L7ClearInvalidCouples();
      EachVFace([](KelM2TuvVFace* v) { v->MakeVEdges(); });
      EachVFace([&](KelM2TuvVFace* v) {
        v->Make();
        v->AddFacesIn(shell, nullptr);
      });
    });
  }
};

KelVertex* VertexAt(KelM2TuvVEdge* vedge, double x, double y) {
  KelVertex* vertex = vedge->GetKelVertexNearestTo(KelMathPoint(x, y, 0));
  KelMathPoint p;
  return vertex && vertex->GetCoord(p) && p.DistanceTo(KelMathPoint(x, y, 0)) < 1e-9 ? vertex : nullptr;
}

// The square [0,2]x[0,2] of a plane of four patches, one M face with one square loop of four
// M edges, each of two v-edges: each virtual face holds one open contour closed by its
// border along the two inner sides, and gets one host face. The faces share their edges and
// vertices across the patch sides: 4 faces, 12 edges, 9 vertices, one valid shell of area 4.
TEST(KelM2TuvVFaceFaces, FourPatchesOfASquareGiveFourFacesOfOneValidShell) {
  GridLoopFace f(2, 2);
  f.Edge({{0, 0, {0, 0}, {1, 0}}, {1, 0, {1, 0}, {2, 0}}});
  f.Edge({{1, 0, {2, 0}, {2, 1}}, {1, 1, {2, 1}, {2, 2}}});
  f.Edge({{1, 1, {2, 2}, {1, 2}}, {0, 1, {1, 2}, {0, 2}}});
  f.Edge({{0, 1, {0, 2}, {0, 1}}, {0, 0, {0, 1}, {0, 0}}});
  f.Link();
  KelM2TuvTraceCapture capture;
  KelShell* shell = nullptr;
  KelError* error = f.Run(shell);
  ASSERT_EQ(error, nullptr) << error->GetMsgId() << capture.err;

  int count = 0;
  f.EachVFace([&](KelM2TuvVFace* v) {
    ASSERT_EQ(v->GetContours()->Size(), 1);
    EXPECT_NE(static_cast<KelM2TuvVContour*>((*v->GetContours())[1])->GetKelFace(), nullptr);
    ++count;
  });
  EXPECT_EQ(count, 4);
  EXPECT_EQ(shell->GetNbFaces(), 4);
  // Each M edge's two v-edges share the vertex in its middle.
  const double middles[4][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
  for (int e = 0; e < 4; ++e) {
    KelVertex* a = VertexAt(f.all[2 * e], middles[e][0], middles[e][1]);
    EXPECT_NE(a, nullptr) << e;
    EXPECT_EQ(a, VertexAt(f.all[2 * e + 1], middles[e][0], middles[e][1])) << e;
  }
  KelTopExport x(shell);
  EXPECT_TRUE(x.IsValid()) << x.GetFaults();
  EXPECT_EQ(x.GetNbFaces(), 4);
  EXPECT_EQ(x.GetNbEdges(), 12);
  EXPECT_EQ(x.GetNbVertices(), 9);
  EXPECT_NEAR(x.GetArea(), 4, 1e-9);
}

// A centred square hole of side 0.5 in the unit square: the hole lies inside the outer
// contour and becomes the second loop of its face.
void HoleInTheUnitSquare() {
  GridLoopFace f(1, 1);
  f.Polygon(0, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  f.Polygon(0, 0, {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}});
  f.Link();
  KelM2TuvTraceCapture capture;
  KelShell* shell = nullptr;
  KelError* error = f.Run(shell);
  ASSERT_EQ(error, nullptr) << error->GetMsgId() << capture.err;
  ASSERT_EQ(shell->GetNbFaces(), 1);
  KelTopExport x(shell);
  EXPECT_TRUE(x.IsValid()) << x.GetFaults();
  EXPECT_EQ(x.GetNbFaces(), 1);
  EXPECT_EQ(x.GetNbEdges(), 8);
  EXPECT_NEAR(x.GetArea(), 0.75, 1e-9);
  int nu = 0, nv = 0;
  KelM2TuvObjects* contours = f.face->GetTVFaces(nu, nv)[0][0]->GetContours();
  ASSERT_EQ(contours->Size(), 2);
  KelFace* host = static_cast<KelM2TuvVContour*>((*contours)[1])->GetKelFace();
  EXPECT_EQ(static_cast<KelM2TuvVContour*>((*contours)[2])->GetKelFace(), host);
  EXPECT_EQ(host->GetNbLoops(), 2);
}

TEST(KelM2TuvVFaceFaces, AHoleBecomesTheInnerLoopOfItsContainersFace) { HoleInTheUnitSquare(); }

// The pairwise method, read once per process, and the patch's box in place of the contours':
// the same face.
TEST(KelM2TuvVFaceFaces, ThePairwiseMethodGivesTheSameInnerLoop) {
  setenv("KelM2Tuv_NOPCSExternalVCO", "1", 1);
  HoleInTheUnitSquare();
}

TEST(KelM2TuvVFaceFaces, TheCellMethodOverThePatchBoxGivesTheSameInnerLoop) {
  setenv("KelM2Tuv_NOinitBBox", "1", 1);
  HoleInTheUnitSquare();
}

// Six squares side by side on one patch, one of them across the middle line of the patch:
// more than five contours, so the box is divided into cells; each square is inside none and
// gets one face of its own, the one that lies in two cells too.
TEST(KelM2TuvVFaceFaces, SixContoursAreSortedByCellsAndEachGetsOneFace) {
  GridLoopFace f(1, 1);
  const double at[6][2] = {{0.05, 0.05}, {0.45, 0.05}, {0.75, 0.1}, {0.05, 0.7}, {0.3, 0.7}, {0.7, 0.7}};
  for (const auto& c : at)
    f.Polygon(0, 0, {{c[0], c[1]}, {c[0] + 0.2, c[1]}, {c[0] + 0.2, c[1] + 0.2}, {c[0], c[1] + 0.2}});
  f.Link();
  KelM2TuvTraceCapture capture;
  KelShell* shell = nullptr;
  KelError* error = f.Run(shell);
  ASSERT_EQ(error, nullptr) << error->GetMsgId() << capture.err;
  int nu = 0, nv = 0;
  KelM2TuvObjects* contours = f.face->GetTVFaces(nu, nv)[0][0]->GetContours();
  ASSERT_EQ(contours->Size(), 6);
  std::set<KelFace*> faces;
  for (int i = 1; i <= 6; ++i) faces.insert(static_cast<KelM2TuvVContour*>((*contours)[i])->GetKelFace());
  EXPECT_EQ(faces.size(), 6u);
  EXPECT_EQ(faces.count(nullptr), 0u);
  EXPECT_EQ(shell->GetNbFaces(), 6);
  // Six separate faces make no connected shell: each is judged on its own.
  for (KelFace* face : faces) {
    KelTopExport x(face);
    EXPECT_TRUE(x.IsValid()) << x.GetFaults();
    EXPECT_NEAR(x.GetArea(), 0.04, 1e-9);
  }
}

// The caller deletes an M edge of a face already taken through level 6: its virtual faces,
// whose contours hold the edge's v-edges, go before the v-edges do, and the face fails at its
// next level with an input error rather than migrate again from broken chains.
TEST(KelM2TuvVFaceFaces, AFaceThatLosesAnEdgeAfterItsGridDropsItAndFails) {
  GridLoopFace f(1, 1);
  f.Polygon(0, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  f.Link();
  KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId();
  int nu = 0, nv = 0;
  ASSERT_NE(f.face->GetTVFaces(nu, nv), nullptr);
  f.loops[0]->ForgetLinked(f.edges[0].get());
  EXPECT_EQ(f.face->GetTVFaces(nu, nv), nullptr);
  f.edges[0].reset();
  KelM2TuvTraceCapture capture;
  error = GevTkCompatCtx([&] { f.face->Make(7, nullptr, nullptr); });
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "InvalidDomainERR_410");
  error->Flush();
  EXPECT_FALSE(f.face->IsStillOK());
}

// A rectangle [0.5,2.5]x[0.2,0.8] over three patches in a row: on the middle patch its two
// sides are two arcs of one region, merged at level 6 into one contour whose border runs up
// the two inner sides; each patch then gets one face, and the three make one valid shell.
// Every couple of a side with a neighbour gets its v-edge, the first of the border too.
TEST(KelM2TuvVFaceFaces, TheMergedArcsOfAPatchMakeOneFace) {
  GridLoopFace f(3, 1);
  f.Edge({{0, 0, {0.5, 0.2}, {1, 0.2}}, {1, 0, {1, 0.2}, {2, 0.2}}, {2, 0, {2, 0.2}, {2.5, 0.2}}});
  f.Edge({{2, 0, {2.5, 0.2}, {2.5, 0.8}}});
  f.Edge({{2, 0, {2.5, 0.8}, {2, 0.8}}, {1, 0, {2, 0.8}, {1, 0.8}}, {0, 0, {1, 0.8}, {0.5, 0.8}}});
  f.Edge({{0, 0, {0.5, 0.8}, {0.5, 0.2}}});
  f.Link();
  KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId() << " " << f.face->GetErrorText().ConvertToChar();
  int nu = 0, nv = 0;
  KelM2TuvVFace* middle = f.face->GetTVFaces(nu, nv)[1][0];
  ASSERT_NE(middle, nullptr);
  ASSERT_EQ(middle->GetContours()->Size(), 1);
  EXPECT_EQ(static_cast<KelM2TuvVContour*>((*middle->GetContours())[1])->GetVEdges()->Size(), 2);
  KelBody* working = f.b.engine->GetWorkingBody();
  KelShell* shell = working->CreateShell(3);
  working->AddDomain(shell, 3);
  KelM2TuvTraceCapture capture;
  error = f.Level7(shell);
  if (error) {
    std::string key = error->GetMsgId();
    error->Flush();
    FAIL() << key << capture.err;
  }
  KelTopExport x(shell);
  EXPECT_TRUE(x.IsValid()) << x.GetFaults();
  EXPECT_EQ(x.GetNbFaces(), 3);
  EXPECT_EQ(x.GetNbEdges(), 10);
  EXPECT_EQ(x.GetNbVertices(), 8);
  EXPECT_NEAR(x.GetArea(), 1.2, 1e-9);
}

// The square [0.2, 1.8]^2 over four patches of unit side, with a notch cut up from its bottom
// side whose tip (0.5, 1) touches the side between the first patch and the one above it: on the
// first patch the face is pinched at that point into two parts. Level 6 splits the first
// patch's contour there and offers the point to the neighbour above; level 7 cuts that
// neighbour's couple along the shared side at it, so that the five faces meet edge to edge in
// one valid shell. With "KelM2TuvNONMANLoopSplit" 0 nothing is split: the first patch keeps
// one contour that touches itself, and one face, and no couple is cut.
TEST(KelM2TuvVFaceFaces, APinchOfALoopOnASideCutsTheNeighboursCoupleAtLevelSeven) {
  struct Case {
    int split;
    int pinchedContours, couplesAbove, faces;
  };
  const Case cases[] = {{1, 2, 2, 5}, {0, 1, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.split);
    GridLoopFace f(2, 2);
    f.Edge({{0, 0, {0.2, 0.2}, {0.4, 0.2}}});
    f.Edge({{0, 0, {0.4, 0.2}, {0.5, 1}}});
    f.Edge({{0, 0, {0.5, 1}, {0.6, 0.2}}});
    f.Edge({{0, 0, {0.6, 0.2}, {1, 0.2}}, {1, 0, {1, 0.2}, {1.8, 0.2}}});
    f.Edge({{1, 0, {1.8, 0.2}, {1.8, 1}}, {1, 1, {1.8, 1}, {1.8, 1.8}}});
    f.Edge({{1, 1, {1.8, 1.8}, {1, 1.8}}, {0, 1, {1, 1.8}, {0.2, 1.8}}});
    f.Edge({{0, 1, {0.2, 1.8}, {0.2, 1}}, {0, 0, {0.2, 1}, {0.2, 0.2}}});
    f.Link();
    KelM2TuvTraceCapture capture;
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvNONMANLoopSplit = c.split;
    KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
    ASSERT_EQ(error, nullptr) << error->GetMsgId() << " " << f.face->GetErrorText().ConvertToChar();
    int nu = 0, nv = 0;
    KelM2TuvVFace*** grid = f.face->GetTVFaces(nu, nv);
    KelM2TuvVFace* pinched = grid[0][0];
    KelM2TuvVFace* above = grid[0][1];
    ASSERT_NE(pinched, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(pinched->GetContours()->Size(), c.pinchedContours);
    ASSERT_EQ(above->GetContours()->Size(), 1);
    // The couples of the upper patch's border along its side towards the first patch.
    auto couplesAbove = [&] {
      auto* border = static_cast<KelM2TuvBorder*>(
          static_cast<KelM2TuvVContour*>((*above->GetContours())[1])->GetBorderObject());
      int n = 0;
      for (int slot = 0; border && slot < border->GetCount(); ++slot) n += border->GetCouple(slot)->GetSide() == 0;
      return n;
    };
    EXPECT_EQ(couplesAbove(), 1);
    KelBody* working = f.b.engine->GetWorkingBody();
    KelShell* shell = working->CreateShell(3);
    working->AddDomain(shell, 3);
    error = GevTkCompatCtx([&] { f.face->L7MigrateVFaces(shell, nullptr); });
    EXPECT_EQ(couplesAbove(), c.couplesAbove);
    ASSERT_EQ(error, nullptr) << error->GetMsgId() << capture.err;
    EXPECT_EQ(shell->GetNbFaces(), c.faces);
    if (!c.split) continue;
    KelTopExport x(shell);
    EXPECT_TRUE(x.IsValid()) << x.GetFaults();
    EXPECT_EQ(x.GetNbFaces(), 5);
    EXPECT_EQ(x.GetNbEdges(), 16);
    EXPECT_EQ(x.GetNbVertices(), 12);
    // The square less the notch, a triangle of base 0.2 and height 0.8.
    EXPECT_NEAR(x.GetArea(), 1.6 * 1.6 - 0.08, 1e-9);
  }
}

}  // namespace

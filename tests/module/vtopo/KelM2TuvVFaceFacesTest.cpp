#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelFace.h"
#include "KelM2TuvGridFaceBench.h"
#include "KelM2TuvHostCellsBench.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvTraceCapture.h"
#include "KelShell.h"
#include "KelTopExport.h"
#include "KelVertex.h"

namespace {

struct Piece {
  int i, j;
  KelSurParam a, b;
};

// A face on a grid of unit patches with one loop of M edges, each M edge made of v-edges of
// straight p-lines on the patches it crosses, all chained in the loop's order, taken through
// its level 6 and then the steps of level 7.
struct GridLoopFace {
  KelM2TuvGridFaceBench b;
  KelM2TuvFace* face = b.face.get();
  std::unique_ptr<KelM2TuvLoop> loop{new KelM2TuvLoop(b.engine, face, nullptr, 0)};
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  std::vector<KelM2TuvVEdge*> all;

  GridLoopFace(int nu, int nv) : b(nu, nv) {
    KelM2TuvIdleObject idle(b.engine);
    b.engine->MakeTransfer(&idle);
    face->L0MakeC2Surface();
    face->AddLoop(loop.get(), 0);
  }
  ~GridLoopFace() {
    face->DeleteVFaces();
    edges.clear();
    loop.reset();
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
    }
    edges.back()->SetVEdges(vedges);
    loop->AddEdge(edges.back().get(), 1);
  }
  void Link() {
    for (KelM2TuvVEdge* v : all) v->SetUVData(face, nullptr, nullptr);
    for (size_t n = 0; n < all.size(); ++n) {
      KelM2TuvVEdge* a = all[n];
      KelM2TuvVEdge* z = all[(n + 1) % all.size()];
      a->SetChainNext(z, face);
      z->SetChainPrev(a, face);
    }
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
  KelError* error = GevTkCompatCtx([&] { f.face->L6BuildVFaces(); });
  ASSERT_EQ(error, nullptr) << error->GetMsgId() << " " << f.face->GetErrorText().ConvertToChar();
  KelBody* working = f.b.engine->GetWorkingBody();
  KelShell* shell = working->CreateShell(3);
  working->AddDomain(shell, 3);
  KelM2TuvTraceCapture capture;
  error = f.Level7(shell);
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

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelBrepShapes.h"
#include "KelBody.h"
#include "KelEdge.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGevJournalList.h"
#include "KelLoop.h"
#include "KelMacroPoint.h"
#include "KelPLine.h"
#include "KelPointOnEdgeCurve.h"
#include "KelRef.h"
#include "KelSimCurve.h"
#include "KelSurface.h"
#include "KelTopCubeFixture.h"
#include "KelTopData.h"
#include "KelTopError.h"
#include "KelTopExport.h"
#include "KelTopImport.h"
#include "KelTopSkinOperator.h"
#include "KelTopologicalOperator.h"
#include "KelShell.h"
#include "KelMathConstants.h"
#include "KelVertex.h"

namespace {

KelVertex* VertexAt(KelTopCube& cube, KelEdge* edge, KelEdgeCurve* curve, int side) {
  KelVertex* vertex = cube.body->CreateVertex();
  KelMacroPoint* macro = cube.factory->CreateMacroPoint();
  KelPointOnEdgeCurve* point =
      cube.factory->CreatePointOnEdgeCurve(curve, side > 0 ? curve->GetStartParam() : curve->GetEndParam());
  macro->AddPoint(point);
  vertex->SetPoint(macro, 1);
  edge->SetVertex(vertex, side);
  vertex->SetPointOnEdgeCurve(edge, point, side);
  return vertex;
}

// Face y=0 (U along x, V along z) stops using the cube's edge from vertex 0 to vertex 1 and
// uses a copy of its own instead, with its own vertices, shifted by `offset` along z and
// running from vertex 1 to vertex 0 when reversed.
KelEdge* SplitOffEdge01(KelTopCube& cube, bool reversed, double offset) {
  const KelMathPoint p0(0, 0, offset), p1(1, 0, offset);
  KelEdgeCurve* curve = cube.factory->GetProtectedInterface()->CreateSimCurve(
      cube.factory->CreateLine(reversed ? p1 : p0, reversed ? p0 : p1));
  KelEdge* copy = cube.body->CreateEdge();
  copy->SetCurve(curve, 1);
  VertexAt(cube, copy, curve, KelEdge::StartSide);
  VertexAt(cube, copy, curve, KelEdge::EndSide);
  KelEdge* original = cube.EdgeBetween(0, 1);
  KelLoop* loop = cube.faces[2]->GetLoop(1);
  const int position = loop->FindCell(original);
  loop->ReplaceCell(position, copy, loop->GetOrientation(position) * (reversed ? -1 : 1));
  original->RemovePCurves(cube.faces[2]);
  const KelSurParam a(0, offset), b(1, offset);
  copy->AddPCurve(cube.faces[2], cube.factory->CreatePLine(cube.planes[2], reversed ? b : a, reversed ? a : b), 1);
  return copy;
}


// The edge along the p-line between two points of the face's parameter plane, with a vertex
// at each end, as the cell manager makes a cut on a face.
KelEdge* CutEdge(KelGeoFactory* factory, KelBody* body, KelFace* face, const KelSurParam& from,
                 const KelSurParam& to) {
  KelPLine* iso = factory->CreatePLine(face->GetSurface(), from, to);
  KelEdgeCurve* curve = factory->GetProtectedInterface()->CreateSimCurve(iso);
  KelEdge* cut = body->CreateEdge();
  cut->SetCurve(curve, 1);
  KelPointOnEdgeCurve* p0 = factory->CreatePointOnEdgeCurve(curve, curve->GetStartParam());
  KelPointOnEdgeCurve* p1 = factory->CreatePointOnEdgeCurve(curve, curve->GetEndParam());
  for (auto [point, side] : {std::make_pair(p0, 1), std::make_pair(p1, -1)}) {
    KelVertex* vertex = body->CreateVertex();
    KelMacroPoint* macro = factory->CreateMacroPoint();
    macro->AddPoint(point);
    vertex->SetPoint(macro, 1);
    cut->SetVertex(vertex, side);
    vertex->SetPointOnEdgeCurve(cut, point, side);
  }
  cut->AddPCurve(face, iso, 1, p0, p1);
  return cut;
}

// Cuts the only face of the shell along each stretch in turn, in one disconnection.
void CutAlong(KelGeoFactory* factory, KelBody* body, KelShell* shell,
              const std::vector<std::pair<KelSurParam, KelSurParam>>& stretches) {
  KelFace* face = shell->GetFace(1);
  std::vector<KelEdge*> cuts;
  for (const auto& [from, to] : stretches) cuts.push_back(CutEdge(factory, body, face, from, to));
  KelTopData topData(nullptr, nullptr);
  KelTopologicalOperator op(factory, &topData, body);
  KelListPtrKelEdge pieces;
  KelRawCollint flags;
  for (KelEdge* cut : cuts) op.SplitEdge(cut, face, pieces, flags);
  EXPECT_EQ(pieces.Size(), 2 * static_cast<int>(stretches.size()));
  op.DisconnectShell(shell, 1);
  op.CleanDisconnectInfo(shell);
}
}  // namespace

TEST(KelTopologicalOperator, MergeOfTwoConfusedEdgesLeavesOne) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "copy running the other way" : "copy running the same way");
    KelTopCube cube;
    KelEdge* copy = SplitOffEdge01(cube, reversed, 0);
    KelRef<KelEdge> held(copy);
    EXPECT_NE(cube.body->Check(), 0);

    KelGevJournalList journal;
    KelTopData topData(nullptr, &journal);
    KelTopologicalOperator op(cube.factory, &topData, cube.body);
    KelEdge* kept = cube.EdgeBetween(0, 1);
    EXPECT_EQ(op.ComputeMerge(kept, copy, 1e-3, 1), kept->GetCurve());

    EXPECT_EQ(copy->GetContainer(), nullptr);
    EXPECT_EQ(copy->GetNbUsers(), 0);
    KelListPtrKelCell edges, vertices;
    cube.body->GetCells(1, edges);
    cube.body->GetCells(0, vertices);
    EXPECT_EQ(edges.Size(), 12);
    EXPECT_EQ(vertices.Size(), 8);
    KelListPtrKelGeometry lasts;
    journal.FindLasts(copy, lasts);
    ASSERT_EQ(lasts.Size(), 1);
    EXPECT_EQ(lasts[1], kept);
    EXPECT_EQ(cube.body->Check(), 0);
    KelTopExport exported(cube.body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_NEAR(exported.GetVolume(), 1.0, 1e-9);
  }
}

// Edges merged within a tolerance wider than the resolution: the faces of the merged edge now
// lie along the kept edge's curve with their p-curves as far from it as the merged edge ran,
// and the kept edge's tolerance covers them (its curve's gap), so that the body stays valid.
TEST(KelTopologicalOperator, AMergeWithinTheToleranceCoversTheMergedEdgesPCurves) {
  constexpr double offset = 2e-3;  // twice the cube's resolution
  KelTopCube cube;
  KelEdge* copy = SplitOffEdge01(cube, true, offset);
  KelRef<KelEdge> held(copy);
  KelTopologicalOperator op(cube.factory, nullptr, cube.body);
  KelEdge* kept = cube.EdgeBetween(0, 1);
  ASSERT_NE(op.ComputeMerge(kept, copy, 1e-2, 1), nullptr);
  EXPECT_NEAR(kept->GetCurve()->GetMaxGap(), offset, 1e-9);
  KelTopExport exported(cube.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

TEST(KelTopologicalOperator, EdgesApartAreNotMerged) {
  KelTopCube cube;
  KelEdge* copy = SplitOffEdge01(cube, false, 0.1);
  KelTopologicalOperator op(cube.factory, nullptr, cube.body);
  KelError* error = GevTkCompatCtx([&] { op.ComputeMerge(cube.EdgeBetween(0, 1), copy, 1e-3, 1); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelTopError::InvalidBodyId);
  error->Flush();
  EXPECT_EQ(copy->GetContainer(), cube.factory);
  EXPECT_EQ(copy->GetNbUsers(), 1);
}

TEST(KelTopologicalOperator, JournalFollowsImagesToTheLast) {
  KelTopCube cube;
  KelGevJournalList journal;
  KelGeometry* a = cube.edges[0];
  KelGeometry* b = cube.edges[1];
  KelGeometry* c = cube.edges[2];
  journal.Report(KelGevJournal::Creation, cube.planes[0], cube.faces[0]);
  journal.Report(KelGevJournal::Modification, a, b);
  journal.Report(KelGevJournal::Modification, b, b);
  journal.Report(KelGevJournal::Modification, b, c);
  journal.Report(KelGevJournal::Deletion, cube.edges[3], nullptr);
  struct Case {
    KelGeometry* of;
    std::vector<KelGeometry*> lasts;
  };
  const Case cases[] = {{a, {b, c}}, {c, {c}}, {cube.edges[3], {}}, {cube.planes[0], {cube.planes[0]}}};
  for (const Case& k : cases) {
    KelListPtrKelGeometry lasts;
    journal.FindLasts(k.of, lasts);
    ASSERT_EQ(lasts.Size(), static_cast<int>(k.lasts.size()));
    for (size_t i = 0; i < k.lasts.size(); ++i) EXPECT_EQ(lasts[static_cast<int>(i) + 1], k.lasts[i]);
  }
}

// The band of the cylinder of radius 1 and height 1, one face closed by its seam, alone in
// the shell of the skin's body.
struct CylinderBand {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelTopSkinOperator* skin = nullptr;
  KelBody* body = nullptr;
  KelShell* shell = nullptr;
  CylinderBand() {
    KelSurface* cylinder = factory->CreateCylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    const KelSurLimits band(0, 2 * M_PI, 0, 1);
    skin = KelCreateTopSkin(factory, nullptr, cylinder, &band);
    skin->SetFreezeMode(0);
    skin->Run();
    body = skin->GetResult();
    shell = skin->GetShell();
  }
  ~CylinderBand() {
    skin->Remove();
    factory->Release();
  }
};

TEST(KelTopologicalOperator, CutOfACylinderBandAlongAnIsoMakesTwoFaces) {
  CylinderBand band;
  KelGeoFactory* factory = band.factory;
  KelBody* body = band.body;
  KelShell* shell = band.shell;
  KelFace* face = shell->GetFace(1);
  KelEdge* bottom = face->GetLoop(1)->GetEdge(1);

  // The cut along U = pi, as the cell manager makes an edge on a face.
  KelEdge* cut = CutEdge(factory, body, face, {M_PI, 0}, {M_PI, 1});
  KelGevJournalList journal;
  KelTopData topData(nullptr, &journal);
  KelTopologicalOperator op(factory, &topData, body);
  KelListPtrKelEdge pieces;
  KelRawCollint flags;
  EXPECT_EQ(op.SplitEdge(cut, face, pieces, flags), 2);
  ASSERT_EQ(flags.Size(), 2);
  EXPECT_EQ(flags[1], 0);
  op.DisconnectShell(shell, 1);
  op.CleanDisconnectInfo(shell);

  ASSERT_EQ(shell->GetNbFaces(), 2);
  EXPECT_EQ(body->Check(), 0);
  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), 2 * M_PI, 1e-6);
  EXPECT_EQ(exported.GetNbEdges(), 6);
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(shell->GetFace(i)->GetArea(), M_PI, 1e-6);
  KelListPtrKelGeometry lasts;
  journal.FindLasts(bottom, lasts);
  ASSERT_EQ(lasts.Size(), 2);
  EXPECT_EQ(lasts[1], bottom);
  EXPECT_EQ(lasts[2], pieces[1]);
}

namespace {

// A face closed both ways (the whole torus of radii 2 and 0.5, its skin about the two seams on
// one vertex) cut along U = pi: the cut is a circle closed on (-2.5, 0, 0), and its one vertex
// stands where the cut leaves the seam along U at V = 0 and where it comes back at V = 2 pi.
// The loop is divided at those two places, not at one: two faces, each half the torus's area
// 4 pi^2 R r, valid on export.
TEST(KelTopologicalOperator, AClosedCutDividesAFaceClosedBothWaysInTwo) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  const double R = 2.0, r = 0.5, t = 2 * M_PI;
  const KelSurLimits whole(0, t, 0, t);
  KelSurface* torus = factory->CreateTorus({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, R, r, &whole);
  KelTopSkinOperator* skin = KelCreateTopSkin(factory, nullptr, torus, &whole);
  skin->SetFreezeMode(0);
  skin->Run();
  KelBody* body = skin->GetResult();
  KelShell* shell = skin->GetShell();
  ASSERT_EQ(shell->GetNbFaces(), 1);
  KelFace* face = shell->GetFace(1);

  KelEdge* cut = CutEdge(factory, body, face, {M_PI, 0}, {M_PI, t});
  KelGevJournalList journal;
  KelTopData topData(nullptr, &journal);
  KelTopologicalOperator op(factory, &topData, body);
  KelListPtrKelEdge pieces;
  KelRawCollint flags;
  op.SplitEdge(cut, face, pieces, flags);
  EXPECT_EQ(cut->GetVertex(KelEdge::StartSide), cut->GetVertex(KelEdge::EndSide));
  op.DisconnectShell(shell, 1);
  op.CleanDisconnectInfo(shell);

  ASSERT_EQ(shell->GetNbFaces(), 2);
  EXPECT_EQ(body->Check(), 0);
  KelTopExport exported(body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  const double area = 4 * M_PI * M_PI * R * r;
  EXPECT_NEAR(exported.GetArea(), area, 1e-6);
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(shell->GetFace(i)->GetArea(), area / 2, 1e-6);
  skin->Remove();
  factory->Release();
}

// Three cuts of the band of the cylinder of radius 1 along U = pi/2, pi and 3 pi/2, kept
// together: each divides the piece that the cuts before it left where it lies. Four faces of
// a quarter of the band's area each, valid together, the seam between the first and the last.
TEST(KelTopologicalOperator, SeveralCutsOfOneFaceEachDivideThePieceTheyLieIn) {
  CylinderBand band;
  CutAlong(band.factory, band.body, band.shell,
           {{{M_PI / 2, 0}, {M_PI / 2, 1}}, {{M_PI, 1}, {M_PI, 0}}, {{3 * M_PI / 2, 0}, {3 * M_PI / 2, 1}}});
  ASSERT_EQ(band.shell->GetNbFaces(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(band.shell->GetFace(i)->GetArea(), M_PI / 2, 1e-6);
  EXPECT_EQ(band.body->Check(), 0);
  KelTopExport exported(band.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), 2 * M_PI, 1e-6);
}

// The rectangle [0,4]x[0,3] with a hole of radius 1 at (2,1.5), alone in a loose shell.
struct HoledFace {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  std::unique_ptr<KelTopImport> imported;
  KelBody* body = nullptr;
  KelShell* shell = nullptr;
  HoledFace() {
    std::istringstream brep(kKelBrepShapes[5].brep);
    imported = std::make_unique<KelTopImport>(factory, brep);
    body = imported->GetBody();
    shell = dynamic_cast<KelShell*>(body->GetDomain(1));
  }
  ~HoledFace() {
    imported.reset();
    factory->Release();
  }
  int NbLoopsOfFaceOfArea(double area) const {
    for (int i = 1; i <= shell->GetNbFaces(); ++i)
      if (std::fabs(shell->GetFace(i)->GetArea() - area) < 1e-6) return shell->GetFace(i)->GetNbLoops();
    return -1;
  }
};

// A cut from the outer loop to the hole joins the two loops into one that runs along the cut
// both ways; the next cut, from the hole to the outer loop, divides the face: two halves of
// the holed rectangle, of one loop each.
TEST(KelTopologicalOperator, ACutBetweenTwoLoopsJoinsThemAndTheNextDivides) {
  HoledFace holed;
  ASSERT_NE(holed.shell, nullptr);
  ASSERT_EQ(holed.shell->GetFace(1)->GetNbLoops(), 2);
  CutAlong(holed.factory, holed.body, holed.shell, {{{2, 0}, {2, 0.5}}, {{2, 2.5}, {2, 3}}});
  ASSERT_EQ(holed.shell->GetNbFaces(), 2);
  const double half = (12 - M_PI) / 2;
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(holed.shell->GetFace(i)->GetArea(), half, 1e-6);
    EXPECT_EQ(holed.shell->GetFace(i)->GetNbLoops(), 1);
  }
  EXPECT_EQ(holed.body->Check(), 0);
  KelTopExport exported(holed.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
  EXPECT_NEAR(exported.GetArea(), 12 - M_PI, 1e-6);
}

// A cut that leaves the hole aside, on either side of it: the hole goes with the part that
// holds it, whichever part the division makes new.
TEST(KelTopologicalOperator, ALoopTheCutLeavesAsideGoesWithThePartThatHoldsIt) {
  for (double x : {0.5, 3.5}) {
    HoledFace holed;
    ASSERT_NE(holed.shell, nullptr);
    CutAlong(holed.factory, holed.body, holed.shell, {{{x, 0}, {x, 3}}});
    ASSERT_EQ(holed.shell->GetNbFaces(), 2) << x;
    EXPECT_EQ(holed.NbLoopsOfFaceOfArea(1.5), 1) << x;
    EXPECT_EQ(holed.NbLoopsOfFaceOfArea(10.5 - M_PI), 2) << x;
    KelTopExport exported(holed.body);
    EXPECT_TRUE(exported.IsValid()) << x << exported.GetFaults();
    EXPECT_NEAR(exported.GetArea(), 12 - M_PI, 1e-6) << x;
  }
}

}  // namespace

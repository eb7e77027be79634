#include <gtest/gtest.h>

#include <functional>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelDomain.h"
#include "KelEdge.h"
#include "KelEdgeCurve.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelPLine.h"
#include "KelPNurbs.h"
#include "KelRef.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelTopChecker.h"
#include "KelTopCubeFixture.h"
#include "KelTopError.h"
#include "KelVertex.h"
#include "KelVolume.h"

namespace {

int CountRule(const KelTopChecker& checker, int rule) {
  int n = 0;
  for (int i = 1; i <= checker.GetNbAnomalies(); ++i) n += checker.GetAnomaly(i).rule == rule;
  return n;
}

// The error a guarded call answers, with its reference dropped; 0 when nothing was thrown.
template <class Work>
int ThrownId(Work&& work) {
  KelError* error = GevTkCompatCtx(std::forward<Work>(work));
  if (!error) return 0;
  const int id = error->GetId();
  error->Flush();
  return id;
}

}  // namespace

TEST(KelTopologyCells, CubeAssembledCellByCellIsValidAndLinkedBothWays) {
  KelTopCube cube;
  KelListPtrKelCell cells[4];
  for (int d = 0; d < 4; ++d) cube.body->GetCells(d, cells[d]);
  EXPECT_EQ(cells[0].Size(), 8);
  EXPECT_EQ(cells[1].Size(), 12);
  EXPECT_EQ(cells[2].Size(), 6);
  EXPECT_EQ(cells[3].Size(), 1);
  EXPECT_TRUE(cube.shell->IsClosed());
  EXPECT_EQ(cube.body->Check(), 0);
  EXPECT_EQ(ThrownId([&] { cube.body->Completed(true, "test", nullptr); }), 0);
  EXPECT_TRUE(cube.body->IsFrozen());

  // Up links: every edge is used by two loops of two faces; every vertex bounds three edges.
  for (KelEdge* e : cube.edges) {
    KelListPtrKelFace faces;
    e->GetFaces(faces);
    EXPECT_EQ(faces.Size(), 2);
    EXPECT_TRUE(cube.body->HasCell(e));
  }
  for (KelVertex* v : cube.vertices) {
    EXPECT_EQ(v->GetNbEdges(), 3);
    EXPECT_TRUE(cube.body->HasCell(v));
  }
  EXPECT_EQ(cube.faces[0]->GetLoop(1)->GetFace(), cube.faces[0]);
  EXPECT_TRUE(cube.shell->IsOwnedBy(cube.volume));

  KelListPtrKelFace neighbours;
  EXPECT_EQ(cube.body->GetNeighbourFaces(cube.faces[0], neighbours), 4);
  EXPECT_FALSE(neighbours.Locate(cube.faces[1]));  // the opposite face
  EXPECT_EQ(cube.body->GetNeighbourFaces(cube.vertices[0], neighbours), 3);
}

TEST(KelTopologyCells, CubeWithOneFaceReversedFailsCompletion) {
  KelTopCube cube;
  cube.shell->SetOrientation(cube.shell->FindCell(cube.faces[3]), -1);
  KelTopChecker checker;
  EXPECT_EQ(checker.Run(cube.body), 4);
  EXPECT_EQ(CountRule(checker, KelTopChecker::ShellEdgeSense), 4);
  EXPECT_EQ(ThrownId([&] { cube.body->Completed(true, "test", nullptr); }), KelTopError::InvalidBodyId);
  EXPECT_FALSE(cube.body->IsFrozen());
}

TEST(KelTopologyCells, RuleSetFindsEachFault) {
  struct Case {
    const char* name;
    std::function<void(KelTopCube&)> breakIt;
    int rule;
    int count;
  };
  const Case cases[] = {
      {"loop of a face removed", [](KelTopCube& c) { c.faces[2]->RemoveDomain(c.faces[2]->GetLoop(1)); },
       KelTopChecker::FaceWithoutLoop, 1},
      {"edge taken out of a loop",
       [](KelTopCube& c) { c.faces[2]->GetLoop(1)->RemoveCell(c.faces[2]->GetLoop(1)->GetCell(2)); },
       KelTopChecker::LoopNotClosed, 1},
      {"vertex unbound", [](KelTopCube& c) { c.edges[0]->SetVertex(nullptr, KelEdge::EndSide); },
       KelTopChecker::EdgeWithoutVertex, 1},
      {"face taken out of the volume's shell", [](KelTopCube& c) { c.shell->RemoveFace(c.faces[5]); },
       KelTopChecker::VolumeShellOpen, 1},
      {"outer loop marked inner", [](KelTopCube& c) { c.faces[4]->GetLoop(1)->SetLocation(-1); },
       KelTopChecker::LoopLocation, 1},
      {"face used twice", [](KelTopCube& c) { c.shell->AddFace(c.faces[0], 1); }, KelTopChecker::ShellNonManifold, 4},
      {"edge removed from the factory",
       [](KelTopCube& c) { c.factory->Remove(c.edges[3]); }, KelTopChecker::DeadCell, 1},
      {"surface taken off", [](KelTopCube& c) { c.faces[2]->SetSurface(nullptr, 1); }, KelTopChecker::FaceWithoutSurface, 1},
      {"curve taken off", [](KelTopCube& c) { c.edges[5]->SetCurve(nullptr, 1); }, KelTopChecker::EdgeWithoutCurve, 1},
      {"p-curve taken off", [](KelTopCube& c) { c.edges[0]->RemovePCurves(c.faces[2]); },
       KelTopChecker::EdgeWithoutPCurve, 1},
      {"vertex put at the opposite corner",
       [](KelTopCube& c) { c.vertices[0]->SetPoint(c.vertices[7]->GetPoint(), 1); }, KelTopChecker::VertexOffEdge, 3},
      {"p-curve shifted in the parameter plane",
       [](KelTopCube& c) {
         // Face y=0 has U along x and V along z: its edge (0,1) runs from (0,0) to (1,0).
         c.edges[0]->AddPCurve(c.faces[2], c.factory->CreatePLine(c.planes[2], {0, 0.5}, {1, 0.5}), 1);
       },
       KelTopChecker::LoopOpenInParameters, 2},
      {"p-curve bulging away from its edge's line",
       [](KelTopCube& c) {
         KelPNurbs* arc = c.factory->CreatePNurbs(c.planes[2], 2, {{0, 0}, {0.5, 0.3}, {1, 0}}, {}, {0, 1}, {3, 3});
         c.edges[0]->AddPCurve(c.faces[2], arc, 1);
       },
       KelTopChecker::OcctInvalid, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelTopCube cube;
    c.breakIt(cube);
    KelTopChecker checker;
    checker.Run(cube.body);
    EXPECT_EQ(CountRule(checker, c.rule), c.count);
    EXPECT_NE(cube.body->Check(), 0);
  }
}

TEST(KelTopologyCells, APCurveEndingWithinItsEdgeCurvesGapIsCoveredByTheVertex) {
  // Face y=0's p-curve of edge (0,1) ends 0.05 across the edge, where the next p-curve starts
  // at (1, 0): the vertex covers that end only once the edge curve carries the gap, as the
  // export gives the vertex the tolerance of the edges it bounds.
  const struct {
    double curveGap;
    int open;
  } cases[] = {{0, 1}, {0.05, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curveGap);
    KelTopCube cube;
    cube.edges[0]->AddPCurve(cube.faces[2], cube.factory->CreatePLine(cube.planes[2], {0, 0}, {1, 0.05}), 1);
    cube.edges[0]->GetCurve()->RaiseMaxGap(c.curveGap);
    KelTopChecker checker;
    checker.Run(cube.body);
    EXPECT_EQ(CountRule(checker, KelTopChecker::LoopOpenInParameters), c.open);
    EXPECT_EQ(checker.GetNbErrors(), c.open);
  }
}

TEST(KelTopologyCells, AnEdgeOfThreeFacesIsRefusedOnlyOnTheBoundaryOfAVolume) {
  // A sheet of fins along one edge is a valid loose shell, for the export's checker as for
  // ours; the same fin on the cube's closed shell leaves the matter without a boundary.
  {
    KelTopCube cube;
    KelFace* fin = cube.AddFinBelowEdge01();
    KelShell* sheet = cube.body->CreateShell(KelDomain::LooseLocation);
    for (KelFace* face : {cube.faces[0], cube.faces[2], fin}) sheet->AddFace(face, 1);
    KelTopChecker checker;
    EXPECT_EQ(checker.Run(sheet), 0) << (checker.GetNbAnomalies() ? checker.GetAnomaly(1).text : "");
    KelListPtrKelFace faces;
    cube.EdgeBetween(0, 1)->GetFaces(faces);
    EXPECT_EQ(faces.Size(), 3);
  }
  {
    KelTopCube cube;
    cube.shell->AddFace(cube.AddFinBelowEdge01(), 1);
    KelTopChecker checker;
    checker.Run(cube.body);
    EXPECT_EQ(CountRule(checker, KelTopChecker::ShellNonManifold), 1);
    EXPECT_NE(cube.body->Check(), 0);
  }
}

TEST(KelTopologyCells, ConnectedGroupsOfFaces) {
  KelTopCube cube;
  // Two opposite faces share nothing; with a side face between them they form one group.
  KelListPtrKelFace faces, ordered;
  KelRawCollint sizes;
  faces.Append(cube.faces[0]);
  faces.Append(cube.faces[1]);
  EXPECT_EQ(cube.body->GroupConnectedFaces(faces, ordered, sizes), 2);
  ASSERT_EQ(sizes.Size(), 2);
  EXPECT_EQ(sizes[1], 1);
  EXPECT_EQ(sizes[2], 1);
  EXPECT_EQ(ordered[1], cube.faces[0]);
  EXPECT_EQ(ordered[2], cube.faces[1]);

  faces.Append(cube.faces[2]);
  EXPECT_EQ(cube.body->GroupConnectedFaces(faces, ordered, sizes), 1);
  EXPECT_EQ(sizes[1], 3);
}

TEST(KelTopologyCells, RemovedHeldEdgeAnswersNullContainerAndANewEdgeMayTakeItsAddress) {
  KelTopCube cube;
  KelEdge* edge = cube.body->CreateEdge();
  KelRef<KelEdge> held(edge);
  EXPECT_EQ(cube.factory->Remove(edge), 1);
  EXPECT_EQ(edge->GetContainer(), nullptr);
  EXPECT_EQ(held->GetDimension(), 1);  // still in memory while held

  // The block of the released edge goes to the next edge made.
  held.Reset();
  KelEdge* reborn = cube.body->CreateEdge();
  EXPECT_EQ(reborn, edge);
  EXPECT_EQ(reborn->GetContainer(), cube.factory);
}

TEST(KelTopologyCells, RemovalWithItsCellsKeepsWhatAnotherBodyReaches) {
  KelTopCube cube;
  KelBody* other = KelBody::Create(cube.factory);
  KelRef<KelDomain> lump(cube.body->GetDomain(1));
  other->AddDomain(lump.Get(), 1);
  KelRef<KelShell> shell(cube.shell);
  KelRef<KelFace> face(cube.faces[0]);
  KelRef<KelEdge> edge(cube.edges[0]);
  KelRef<KelVertex> vertex(cube.vertices[0]);

  // The other body reaches every cell of the cube: all of them stay.
  EXPECT_EQ(cube.factory->Remove(cube.body, 1), 1);
  cube.body = nullptr;
  EXPECT_EQ(face->GetContainer(), cube.factory);
  EXPECT_EQ(vertex->GetContainer(), cube.factory);

  // Alone now, it takes them with it; the surfaces are not its cells and stay.
  EXPECT_EQ(cube.factory->Remove(other, 1), 1);
  for (KelGeometry* gone : {static_cast<KelGeometry*>(lump.Get()), static_cast<KelGeometry*>(shell.Get()),
                            static_cast<KelGeometry*>(face.Get()), static_cast<KelGeometry*>(edge.Get()),
                            static_cast<KelGeometry*>(vertex.Get())})
    EXPECT_EQ(gone->GetContainer(), nullptr);
  EXPECT_EQ(cube.planes[0]->GetContainer(), cube.factory);
}

TEST(KelTopologyCells, RemovalOfTheBodyAloneKeepsItsCells) {
  KelTopCube cube;
  KelRef<KelFace> face(cube.faces[0]);
  EXPECT_EQ(cube.factory->Remove(cube.body, 0), 1);
  cube.body = nullptr;
  EXPECT_EQ(face->GetContainer(), cube.factory);
}

TEST(KelTopologyCells, FrozenBodyRefusesChanges) {
  KelTopCube cube;
  cube.body->Freeze();
  EXPECT_EQ(cube.body->IsModifiable(), 0);
  EXPECT_EQ(ThrownId([&] { cube.body->CreateShell(3); }), KelTopError::FrozenBodyId);
  EXPECT_EQ(ThrownId([&] { cube.body->RemoveDomain(cube.body->GetDomain(1)); }), KelTopError::FrozenBodyId);
  EXPECT_EQ(cube.body->GetNbDomains(), 1);
}

TEST(KelTopologyCells, FaceTurnedOverByItsLoopItsSurfaceAndItsShell) {
  KelTopCube cube;
  KelFace* face = cube.faces[0];
  KelLoop* loop = face->GetLoop(1);
  KelEdge* first = loop->GetEdge(1);
  loop->Invert();
  EXPECT_EQ(loop->GetEdge(4), first);
  EXPECT_EQ(loop->Done(), 1);
  // The loop alone turned: it runs the wrong way in the parameter plane and along its edges.
  KelTopChecker checker;
  checker.AddLabel(KelTopChecker::FaceLoopSenseLabel);
  checker.Run(cube.body);
  EXPECT_EQ(CountRule(checker, KelTopChecker::LoopSense), 1);
  EXPECT_EQ(CountRule(checker, KelTopChecker::ShellEdgeSense), 4);
  // The face's normal turned with it: the loop's sense agrees again, the shell does not.
  face->SetSurface(face->GetSurface(), -face->GetSurfaceOrientation());
  checker.Run(cube.body);
  EXPECT_EQ(CountRule(checker, KelTopChecker::LoopSense), 0);
  EXPECT_EQ(CountRule(checker, KelTopChecker::ShellEdgeSense), 4);
  // And its orientation in the shell: the same face as before, valid.
  cube.shell->SetOrientation(cube.shell->FindCell(face), -1);
  EXPECT_EQ(cube.body->Check(), 0);
}

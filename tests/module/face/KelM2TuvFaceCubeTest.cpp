/*
 * Builds a unit cube's vertices, edges, loops and faces straight on an engine, without running any
 * migration level, and checks that the links can be read back from both ends. The constructor
 * works upwards from points to faces, since each layer takes raw pointers to the one below. The
 * test then goes down from face to loop to edges, and back up from edge to its two faces, with the
 * tables of KelCubeModel as the reference for both directions.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "KelCubeModel.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvVertex.h"

namespace {

// The implementation objects of the unit cube's topology, made and linked as the bridge makes
// and links them for the M objects of the cube fixture.
struct CubeObjects {
  // Declared first, so it is constructed before the objects that take its address and destroyed
  // after them.
  KelM2TuvEngine engine;
  std::array<std::unique_ptr<KelM2TuvVertex>, KelCubeModel::NbVertices> vertices;
  std::array<std::unique_ptr<KelM2TuvEdge>, KelCubeModel::NbEdges> edges;
  std::array<std::unique_ptr<KelM2TuvFace>, KelCubeModel::NbFaces> faces;
  std::array<std::unique_ptr<KelM2TuvLoop>, KelCubeModel::NbFaces> loops;

  CubeObjects() {
    for (int v = 0; v < KelCubeModel::NbVertices; ++v) {
      vertices[v] = std::make_unique<KelM2TuvVertex>(&engine, nullptr, KelCubeModel::VertexKey(v));
      vertices[v]->SetPoint(KelCubeModel::Corner(v));
    }
    for (int e = 0; e < KelCubeModel::NbEdges; ++e) {
      edges[e] = std::make_unique<KelM2TuvEdge>(&engine, nullptr, KelCubeModel::EdgeKey(e));
      edges[e]->SetVertices(vertices[KelCubeModel::EdgeEnds[e][0]].get(), vertices[KelCubeModel::EdgeEnds[e][1]].get());
    }
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      faces[f] = std::make_unique<KelM2TuvFace>(&engine, nullptr, KelCubeModel::FaceKey(f));
      loops[f] = std::make_unique<KelM2TuvLoop>(&engine, faces[f].get(), nullptr, KelCubeModel::LoopKey(f));
      // The order of these calls matters: the test expects the face to list its edges in the same
      // order as the table.
      for (int k = 0; k < 4; ++k)
        loops[f]->AddEdge(edges[KelCubeModel::FaceEdges[f][k]].get(), KelCubeModel::FaceEdgeOrientations[f][k]);
      faces[f]->AddLoop(loops[f].get(), 0);
    }
  }
};

TEST(KelM2TuvFaceCube, TheObjectsMirrorTheModelAndAreFoundByTheirKeys) {
  CubeObjects cube;
  for (int v = 0; v < KelCubeModel::NbVertices; ++v) {
    EXPECT_EQ(cube.engine.Find(KelCubeModel::VertexKey(v)), cube.vertices[v].get());
    const KelMathPoint expected = KelCubeModel::Corner(v);
    // The distance is squared, so 1e-24 allows a deviation of 1e-12 in length.
    EXPECT_LT(cube.vertices[v]->GetPoint().SquareDistanceTo(expected), 1e-24) << v;
    EXPECT_FALSE(cube.vertices[v]->HasVertexTolerance());
  }
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    KelM2TuvFace* face = cube.faces[f].get();
    EXPECT_EQ(cube.engine.Find(KelCubeModel::FaceKey(f)), face);
    EXPECT_EQ(cube.engine.Find(KelCubeModel::LoopKey(f)), cube.loops[f].get());
    ASSERT_EQ(face->GetNbLoop(), 1);
    EXPECT_EQ(cube.loops[f]->GetIndex(), 1);
    EXPECT_FALSE(face->HasNonManifoldEdge());
    KelM2TuvObjects edges;
    face->MakeEdgeList(edges);
    // A fatal check, so that the indexing below never runs on a list of another size.
    ASSERT_EQ(edges.Size(), 4);
    for (int k = 0; k < 4; ++k) {
      KelM2TuvEdge* edge = cube.edges[KelCubeModel::FaceEdges[f][k]].get();
      // The list counts from 1 and the table from 0: k = 0 is compared with edges[1], k = 3 with
      // edges[4].
      EXPECT_EQ(edges[k + 1], edge) << f << " " << k;
      EXPECT_EQ(face->GetMEDOrientation(edge), KelCubeModel::FaceEdgeOrientations[f][k]) << f << " " << k;
      EXPECT_EQ(face->GetLoopOwning(edge), cube.loops[f].get());
    }
  }
  // Every edge is manifold: used by two faces, once forward and once backward.
  for (int e = 0; e < KelCubeModel::NbEdges; ++e) {
    KelM2TuvEdge* edge = cube.edges[e].get();
    EXPECT_EQ(cube.engine.Find(KelCubeModel::EdgeKey(e)), edge);
    ASSERT_EQ(edge->GetNbIncidentLoop(), 2) << e;
    KelM2TuvFace* face1 = edge->GetIncidentFace(1);
    KelM2TuvFace* face2 = edge->GetIncidentFace(2);
    ASSERT_NE(face1, nullptr);
    ASSERT_NE(face2, nullptr);
    EXPECT_NE(face1, face2);
    // Opposite orientations cancel, 1 + -1 = 0; two faces running the edge the same way would give
    // 2 or -2.
    EXPECT_EQ(face1->GetMEDOrientation(edge) + face2->GetMEDOrientation(edge), 0) << e;
    KelM2TuvVertex* start = nullptr;
    KelM2TuvVertex* end = nullptr;
    edge->GetVertices(start, end);
    // Start and end are compared separately, so an edge with its two ends swapped fails.
    EXPECT_EQ(start, cube.vertices[KelCubeModel::EdgeEnds[e][0]].get());
    EXPECT_EQ(end, cube.vertices[KelCubeModel::EdgeEnds[e][1]].get());
  }
}

}  // namespace

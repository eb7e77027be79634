#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KelEdge.h"
#include "KelFace.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdgeTestBench.h"
#include "KelM2TuvVFace.h"
#include "KelTopHiddenSeamCellDecorator.h"
#include "KelVertex.h"

namespace {

constexpr int OnSeam = KelM2TuvHiddenSeamEdgeInfo::HIDDENSEAMVEDGE_SEAMMFA;

// Contours whose v-edges were made into the cube's edges: the cube's edge from vertex 0 to
// vertex 1 is a seam between the faces z = 0 and y = 0, each the host face of one contour
// whose loop goes round that face.
struct Seams {
  KelM2TuvVEdgeBench b;
  KelTopCube& cube = b.bench.cube;
  KelM2TuvFace* face = b.Face();
  KelM2TuvPatch patch{b.engine, b.plane, 0, 0, nullptr};
  unsigned char full = 0;
  KelM2TuvVFace vface{b.engine, face, &patch, 1, full};
  KelEdge* seam = cube.EdgeBetween(0, 1);

  Seams() { vface.SetContours(new KelM2TuvObjects); }
  // A contour of v-edges made into the edges between the vertices, in order.
  KelM2TuvVContour* Contour(const std::vector<std::pair<int, int>>& edges) {
    std::vector<KelSurParam> points;
    for (size_t k = 0; k <= edges.size(); ++k) points.push_back({static_cast<double>(k), 0});
    KelM2TuvEdge* medge = b.Edge(points);
    auto* contour = new KelM2TuvVContour(&vface, nullptr);
    vface.GetContours()->Append(contour);
    for (size_t k = 0; k < edges.size(); ++k) {
      KelM2TuvVEdge* vedge = KelM2TuvVEdgeBench::VEdge(medge, static_cast<int>(k) + 1);
      vedge->AssignEdge(cube.EdgeBetween(edges[k].first, edges[k].second));
      contour->InsertVEdge(vedge, 0);
    }
    return contour;
  }
  static KelM2TuvVEdge* At(KelM2TuvVContour* contour, int position) {
    return static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[position]);
  }
  // The seam recorded from both faces; the flags then set in the cube.
  void Flag(KelM2TuvVContour* low, KelM2TuvVContour* front) {
    KelM2TuvHiddenSeamManager* manager = b.engine->GetOrMakeHiddenSeamManager();
    manager->AddVEdgeInfo(At(low, 1), low, cube.faces[0], seam, OnSeam);
    manager->AddVEdgeInfo(At(front, 1), front, cube.faces[2], seam, OnSeam);
    manager->BuildEdgesFromInfos();
    manager->GetFacesKelM2TuvHiddenSeamEdge(cube.body);
  }
  bool Flagged(int vertex) const { return KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(cube.vertices[vertex]); }
};

// In each loop of five the seam's v-edge comes first: the fifth goes on from vertex 0, the
// second from vertex 1.
TEST(KelM2TuvHiddenSeamVertices, TheEndsOfAFlaggedEdgeAreFlaggedWithTheEdgesThatGoOn) {
  Seams t;
  KelM2TuvVContour* low = t.Contour({{0, 1}, {1, 3}, {3, 2}, {3, 2}, {2, 0}});
  KelM2TuvVContour* front = t.Contour({{0, 1}, {1, 5}, {5, 4}, {5, 4}, {4, 0}});
  t.Flag(low, front);
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(t.seam));
  EXPECT_TRUE(t.Flagged(0));
  EXPECT_TRUE(t.Flagged(1));
  for (int other : {2, 3, 4, 5}) EXPECT_FALSE(t.Flagged(other)) << other;
}

// A loop of two v-edges has no neighbours apart from the seam itself.
TEST(KelM2TuvHiddenSeamVertices, AContourOfTwoVEdgesFlagsNoEndVertex) {
  Seams t;
  KelM2TuvVContour* low = t.Contour({{0, 1}, {1, 3}});
  KelM2TuvVContour* front = t.Contour({{0, 1}, {1, 5}, {5, 4}, {4, 0}});
  t.Flag(low, front);
  EXPECT_TRUE(KelTopHiddenSeamCellDecorator::IsHiddenSeamCell(t.seam));
  EXPECT_FALSE(t.Flagged(0));
  EXPECT_FALSE(t.Flagged(1));
}

// A vertex between two v-edges is flagged with their edges, when it ends both.
TEST(KelM2TuvHiddenSeamVertices, AVertexBetweenTwoVEdgesIsFlaggedWithTheirEdges) {
  Seams t;
  KelM2TuvVContour* low = t.Contour({{1, 3}, {3, 2}, {5, 4}});
  KelM2TuvHiddenSeamManager* manager = t.b.engine->GetOrMakeHiddenSeamManager();
  manager->AddVertexInfo(Seams::At(low, 1), Seams::At(low, 2), t.cube.vertices[3]);
  manager->AddVertexInfo(Seams::At(low, 2), Seams::At(low, 3), t.cube.vertices[2]);
  manager->AddVEdgeInfo(Seams::At(low, 1), low, t.cube.faces[0], t.seam, OnSeam);
  manager->BuildEdgesFromInfos();
  manager->GetFacesKelM2TuvHiddenSeamEdge(t.cube.body);
  EXPECT_TRUE(t.Flagged(3));
  EXPECT_FALSE(t.Flagged(2));  // vertex 2 does not end the edge from 5 to 4
}

}  // namespace

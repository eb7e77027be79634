#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelCubeModel.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvShellTestFaces.h"

namespace {

// The unit cube of the model fixture: six faces, each loop counterclockwise seen from outside,
// so that every face agrees with its neighbours when it stands in the shell with +1.
struct CubeShell {
  KelM2TuvEngine engine;
  KelM2TuvShellTestFaces faces{&engine};
  KelM2TuvShell shell{&engine, nullptr, 0};

  // The faces of the cube that the case keeps, with their recorded orientations.
  CubeShell(const std::vector<int>& kept, const std::vector<int>& recorded) {
    for (size_t k = 0; k < kept.size(); ++k) {
      const int f = kept[k];
      const int i = faces.AddModelFace(
          {KelCubeModel::FaceEdges[f][0], KelCubeModel::FaceEdges[f][1], KelCubeModel::FaceEdges[f][2],
           KelCubeModel::FaceEdges[f][3]},
          {KelCubeModel::FaceEdgeOrientations[f][0], KelCubeModel::FaceEdgeOrientations[f][1],
           KelCubeModel::FaceEdgeOrientations[f][2], KelCubeModel::FaceEdgeOrientations[f][3]});
      faces.faces[i]->father = &shell;
      shell.AddFace(faces.FaceObject(i), recorded[k]);
    }
    shell.SetServices(&faces);
  }
  std::vector<int> Orientations() const {
    std::vector<int> ori;
    for (size_t i = 0; i < faces.faces.size(); ++i) ori.push_back(shell.GetFaceOrientation(faces.FaceObject(i)));
    return ori;
  }
};

const std::vector<int> kCube = {0, 1, 2, 3, 4, 5};

TEST(KelM2TuvShell, MatterSideWalkOnTheCube) {
  struct Case {
    const char* name;
    std::vector<int> kept;
    std::vector<int> recorded;
    int mloopInverted;              // face index, -1 for none
    std::vector<int> filteredEdges;
    int groups, closed, nbEdges;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"consistent", kCube, {1, 1, 1, 1, 1, 1}, -1, {}, 1, 1, 12, {1, 1, 1, 1, 1, 1}},
      // The first face is the reference: only the wrong sixth face turns.
      {"sixth face wrong", kCube, {1, 1, 1, 1, 1, -1}, -1, {}, 1, 1, 12, {1, 1, 1, 1, 1, 1}},
      // The shell follows its first face.
      {"first face wrong", kCube, {-1, 1, 1, 1, 1, 1}, -1, {}, 1, 1, 12, {-1, -1, -1, -1, -1, -1}},
      // The first face was turned by its loop check: its first neighbour is the reference and
      // keeps its input orientation once the whole group is turned back.
      {"first face loop inverted", kCube, {-1, 1, 1, 1, 1, 1}, 0, {}, 1, 1, 12, {1, 1, 1, 1, 1, 1}},
      // Edges kept out of the check never turn a face.
      {"sixth face wrong behind filtered edges", kCube, {1, 1, 1, 1, 1, -1}, -1, {1, 10, 5, 9}, 1, 1, 12,
       {1, 1, 1, 1, 1, -1}},
      // Bottom and front share edge 0: listed once with the six boundary edges.
      {"open pair", {0, 2}, {1, 1}, -1, {}, 1, 0, 7, {1, 1}},
      {"open pair wrong", {0, 2}, {1, -1}, -1, {}, 1, 0, 7, {1, 1}},
      {"faces sharing no edge", {0, 1}, {1, -1}, -1, {}, 2, 0, 8, {1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CubeShell cube(c.kept, c.recorded);
    if (c.mloopInverted >= 0) cube.faces.faces[c.mloopInverted]->mloopInverted = true;
    cube.faces.filteredEdges = c.filteredEdges;
    KelM2TuvObjects edges;
    int groups = -1, closed = -1;
    KelM2TuvShell::MakeEdgeListFromFaceListByIncidentMFA(cube.faces, *cube.shell.GetFaces(), edges, groups, closed,
                                                         true);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(edges.Size(), c.nbEdges);
    for (int i = 1; i <= edges.Size(); ++i) EXPECT_EQ(edges.Locate(edges[i]), i) << "edge listed twice";
    EXPECT_EQ(cube.Orientations(), c.expected);
  }
}

TEST(KelM2TuvShell, WalkWithoutMatterSideTurnsNothing) {
  CubeShell cube(kCube, {-1, 1, 1, 1, 1, 1});
  KelM2TuvObjects edges;
  int groups = -1, closed = -1;
  KelM2TuvShell::MakeEdgeListFromFaceListByIncidentMFA(cube.faces, *cube.shell.GetFaces(), edges, groups, closed,
                                                       false);
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(cube.Orientations(), (std::vector<int>{-1, 1, 1, 1, 1, 1}));
}

TEST(KelM2TuvShell, FaceOrientationTable) {
  CubeShell cube({0, 1}, {1, -1});
  KelM2TuvTestMigrObject stranger(&cube.engine, nullptr, KelM2TuvTypeMFA, 0);
  EXPECT_EQ(cube.shell.GetFaceOrientation(&stranger), 0);
  cube.shell.InvertFaceOrientation(&stranger);
  EXPECT_EQ(cube.shell.GetFaceOrientation(&stranger), 0);
  cube.shell.InvertFaceOrientation(cube.faces.FaceObject(1));
  EXPECT_EQ(cube.Orientations(), (std::vector<int>{1, 1}));
  EXPECT_EQ(cube.shell.GetNbShell(), -1);
  EXPECT_EQ(cube.shell.IsClosedShell(), -1);
}

}  // namespace

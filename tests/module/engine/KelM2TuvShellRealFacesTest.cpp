/*
 * Checks the edge lists and the orientation correction on a cube built from real faces, loops and
 * edges instead of the scripted double. RealCube links them bottom up, edges into loops, loops
 * into faces and faces into the shell, and the test then runs both static list builders on the
 * shell's face list and reads the orientations back from the shell.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KelCubeModel.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvShellServices.h"

namespace {

// The cube's faces, loops and edges as the module's own objects, in a shell with its default
// services: the walk reads the loops' edge sides and the edges' incident loops themselves.
struct RealCube {
  KelM2TuvEngine engine;
  KelM2TuvShell shell{&engine, nullptr, 0};
  // Loops, faces and shell are given raw pointers to these objects. Each lives on the heap, so its
  // address holds while the vectors grow.
  std::vector<std::unique_ptr<KelM2TuvEdge>> edges;
  std::vector<std::unique_ptr<KelM2TuvFace>> faces;
  std::vector<std::unique_ptr<KelM2TuvLoop>> loops;

  // Needs one orientation for each of the six faces; the entries are read by index without a
  // check.
  explicit RealCube(const std::vector<int>& recorded) {
    for (int e = 0; e < KelCubeModel::NbEdges; ++e)
      edges.push_back(std::make_unique<KelM2TuvEdge>(&engine, nullptr, KelCubeModel::EdgeKey(e)));
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      faces.push_back(std::make_unique<KelM2TuvFace>(&engine, nullptr, 0));
      loops.push_back(std::make_unique<KelM2TuvLoop>(&engine, faces[f].get(), nullptr, 0));
      // Six faces with four edges each make 24 uses of 12 edges, so each edge ends up with two
      // incident loops.
      for (int k = 0; k < 4; ++k)
        loops[f]->AddEdge(edges[KelCubeModel::FaceEdges[f][k]].get(), KelCubeModel::FaceEdgeOrientations[f][k]);
      faces[f]->AddLoop(loops[f].get(), 0);
      shell.AddFace(faces[f].get(), recorded[f]);
      // A level that runs no step attaches the face to its shell, as the level loop does.
      faces[f]->Make(KelM2TuvEngine::LastLevel() + 1, nullptr, &shell);
    }
  }
  // Faces go while their loops still exist, and loops while their edges do. The default reverse
  // order would destroy the loops first.
  ~RealCube() {
    faces.clear();
    loops.clear();
  }
  std::vector<int> Orientations() const {
    std::vector<int> ori;
    for (const auto& f : faces) ori.push_back(shell.GetFaceOrientation(f.get()));
    return ori;
  }
};

TEST(KelM2TuvShell, MatterSideWalkOverTheModuleFaces) {
  struct Case {
    const char* name;
    std::vector<int> recorded;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"consistent", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
      {"sixth face wrong", {1, 1, 1, 1, 1, -1}, {1, 1, 1, 1, 1, 1}},
      {"first face wrong", {-1, 1, 1, 1, 1, 1}, {-1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealCube cube(c.recorded);
    KelM2TuvObjects edges;
    KelM2TuvShell::MakeEdgeListFromFaceListTopDown(cube.shell.GetServices(), *cube.shell.GetFaces(), edges);
    EXPECT_EQ(edges.Size(), 12);
    int groups = -1, closed = -1;
    // The list already holds the 12 edges from the top-down pass and must have 12 again, not 24.
    // The last argument turns the orientation correction on.
    KelM2TuvShell::MakeEdgeListFromFaceListByIncidentMFA(cube.shell.GetServices(), *cube.shell.GetFaces(), edges,
                                                         groups, closed, true);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(edges.Size(), 12);
    // The first face is the reference: recorded as -1 among 1s, it stays and the five others turn
    // to -1.
    EXPECT_EQ(cube.Orientations(), c.expected);
  }
}

}  // namespace

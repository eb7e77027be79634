#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelMMMObjects.h"
#include "KelMMMTransferAccount.h"

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

std::vector<KelMMMFace*> LiveFaces(const KelCubeModel& cube) {
  std::vector<KelMMMFace*> faces;
  for (const auto& face : cube.faces)
    if (face) faces.push_back(face.get());
  return faces;
}

int SizeOf(const std::function<bool(KelMMMObjects&)>& get) {
  KelMMMObjects list;
  return get(list) ? list.Size() : -1;
}

// Deleting a face, a loop or an edge before the transfer unlinks it from its neighbours
// (which stay); the transfer then runs on the model that remains and accounts for its faces.
TEST(KelMMMDeletion, ADeletedObjectLeavesItsNeighboursAndTheTransferRunsOnWhatRemains) {
  struct Case {
    const char* name;
    std::function<void(KelCubeModel&)> remove;
    std::function<void(KelCubeModel&)> check;
    // The body then reaches no face: its transfer is refused.
    bool emptied = false;
  };
  const Case cases[] = {
      {"face", [](KelCubeModel& cube) { cube.faces[0].reset(); },
       [](KelCubeModel& cube) {
         EXPECT_EQ(SizeOf([&](auto& l) { return cube.shell->GetFaces(l); }), 5);
         // Its loop stays, with its edges, and no longer answers the face.
         EXPECT_EQ(SizeOf([&](auto& l) { return cube.loops[0]->GetEdges(l); }), 4);
         EXPECT_EQ(cube.loops[0]->GetFace(), nullptr);
         EXPECT_EQ(cube.loops[1]->GetFace(), cube.faces[1].get());
       }},
      {"loop", [](KelCubeModel& cube) { cube.loops[1].reset(); },
       [](KelCubeModel& cube) { EXPECT_EQ(SizeOf([&](auto& l) { return cube.faces[1]->GetLoops(l); }), 0); }},
      {"edge", [](KelCubeModel& cube) { cube.edges[0].reset(); },
       [](KelCubeModel& cube) {
         // Edge 0 runs along the bottom (face 0) and the front (face 2).
         EXPECT_EQ(SizeOf([&](auto& l) { return cube.loops[0]->GetEdges(l); }), 3);
         EXPECT_EQ(SizeOf([&](auto& l) { return cube.loops[2]->GetEdges(l); }), 3);
         EXPECT_EQ(SizeOf([&](auto& l) { return cube.loops[1]->GetEdges(l); }), 4);
       }},
      {"shell", [](KelCubeModel& cube) { cube.shell.reset(); },
       [](KelCubeModel& cube) { EXPECT_EQ(SizeOf([&](auto& l) { return cube.volume->GetShells(l); }), 0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Factory factory;
    KelCubeModel cube(factory.factory);
    KelCubeGeometry geometry(cube, factory.factory);
    ASSERT_TRUE(cube.built && geometry.linked);
    c.remove(cube);
    c.check(cube);
    KelMMMTransferAccount account(*cube.engine, cube.body.get(), c.emptied ? std::vector<KelMMMFace*>{} : LiveFaces(cube));
    EXPECT_EQ(account.answered, !c.emptied);
    EXPECT_EQ(account.unaccounted, 0);
    // Nothing handed out names an object that is gone.
    EXPECT_LE(account.unsuccessful.size(), LiveFaces(cube).size() + 2);
    for (const KelMMMObject* object : account.unsuccessful) EXPECT_NE(object, nullptr);
  }
}

// A face that failed, deleted after the transfer, is not handed out, and its error is
// released with it.
TEST(KelMMMDeletion, AFailedFaceDeletedAfterTheTransferIsNotHandedOut) {
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  KelBody* body = nullptr;
  ASSERT_TRUE(cube.engine->MakeTransfer(cube.body.get(), body));
  const KelMMMFace* gone = cube.faces[3].get();
  cube.faces[3].reset();
  KelMMMObjects objects;
  KelListPtrKelError errors;
  KelListPtrKelGeometry geometries;
  int count = 0;
  ASSERT_TRUE(cube.engine->GetUnsuccessfullObjects(objects, errors, geometries, count));
  EXPECT_EQ(objects.Locate(gone), 0);
  EXPECT_EQ(count, objects.Size());
  for (int i = 1; i <= errors.Size(); ++i)
    if (errors[i]) errors[i]->Flush();
}

}  // namespace

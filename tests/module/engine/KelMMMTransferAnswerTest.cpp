/*
 * Runs transfers that cannot produce a shape and checks how the failure is told. An object
 * transferred on its own makes the whole call answer false, while faces that fail inside a body
 * leave the call answered and are reported one by one. KelMMMTransferAccount carries out each
 * transfer and holds its outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KelCubeModel.h"
#include "KelFixtureFaces.h"
#include "KelGeoFactory.h"
#include "KelMMMPCurve.h"
#include "KelMMMTransferAccount.h"

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// What cannot be transferred is answered false with an error; a lone face that cannot be
// made is besides in the unsuccessful list with "InvalidInputFaceERR_416".
TEST(KelMMMTransferAnswer, WhatCannotBeTransferredIsAnsweredFalseWithAnError) {
  Factory factory;
  KelMMMEngine engine(factory.factory, 1e-3, 1e-2);
  // These objects live on the stack after the engine, so they are destroyed before it, and the
  // factory goes last.
  KelMMMFace loneFace(&engine, 11);
  KelMMMBody emptyBody(&engine, 12);
  KelMMMLump emptyLump(&engine, 13);
  KelMMMVolume emptyVolume(&engine, 14);
  KelMMMVertex vertex(&engine, 15);
  KelMMMPCurve pcurve(&engine, 16);
  struct Case {
    const char* name;
    KelMMMObject* object;
    const char* key;
    bool reported;
  };
  const Case cases[] = {
      {"lone face", &loneFace, "InvalidInputFaceERR_416", true},
      {"empty body", &emptyBody, "MiscErrorERR_300", false},
      {"empty lump", &emptyLump, "MiscErrorERR_300", false},
      {"empty volume", &emptyVolume, "MiscErrorERR_300", false},
      {"vertex", &vertex, "MiscErrorERR_300", false},
      {"p-curve", &pcurve, "MiscErrorERR_300", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelMMMTransferAccount account(engine, c.object, {});
    EXPECT_FALSE(account.answered);
    EXPECT_EQ(account.body, nullptr);
    ASSERT_NE(engine.GetLastError(), nullptr);
    EXPECT_STREQ(engine.GetLastError()->GetMsgId(), c.key);
    // Checked both ways: the lone face must be in the unsuccessful list, the other five objects
    // must not.
    EXPECT_EQ(account.IsReported(c.object), c.reported);
    if (c.reported) {
      EXPECT_EQ(account.KeyOf(c.object), c.key);
    }
  }
}

// Faces without surface in a shell: each is in the result or reported.
TEST(KelMMMTransferAnswer, EveryFaceReachedIsInTheResultOrReported) {
  Factory factory;
  // No KelCubeGeometry is built on this cube, which is why its faces have no surface.
  KelCubeModel cube(factory.factory);
  std::vector<KelMMMFace*> faces = KelFacesOf(cube.faces);
  KelMMMTransferAccount account(*cube.engine, cube.body.get(), faces);
  EXPECT_TRUE(account.answered);
  EXPECT_EQ(account.unaccounted, 0);
  // Every face is reported, so none is left to count as in the result.
  EXPECT_EQ(account.reported, KelCubeModel::NbFaces);
}

}  // namespace

#include <gtest/gtest.h>

#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelGeoFactory.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPCurve.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelMMMFace.h"
#include "KelMMMLoop.h"
#include "KelMMMPCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

struct ForeignPCurve : KelMMMPCurve {
  explicit ForeignPCurve(KelPLine* line) : KelMMMPCurve(nullptr, 99), _line(line) {}
  void MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) override {
    pcurves.Append(_line);
    orientation = 1;
  }
  KelPLine* _line;
};

}  // namespace

// A cube face made as a translator makes it: once its surface has its patches, the face
// answers its degenerated bounds, and its p-curves find their patch by their surface.
TEST(KelM2TuvFacePatch, ACubeFacesPCurvesFindTheirPatchWhileTheirLoopIsMigrated) {
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelCubeModel cube(factory);
    KelCubeGeometry geometry(cube, factory);
    ASSERT_TRUE(geometry.linked);
    auto* face = dynamic_cast<KelM2TuvFace*>(cube.faces[0]->GetM2Tuv());
    auto* loop = dynamic_cast<KelM2TuvLoop*>(cube.loops[0]->GetM2Tuv());
    ASSERT_NE(face, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(face->GetBoundDegenerescence(), 128);  // no patches yet
    KelM2TuvSurface* surface = face->GetM2TuvSurface();
    ASSERT_NE(surface, nullptr);
    KelListPtrKelSurface pieces;
    surface->GetAvailableGeometry(pieces);
    surface->MakePatch();
    ASSERT_NE(face->GetPatchService(), nullptr);
    EXPECT_EQ(face->GetBoundDegenerescence(), 0);
    ASSERT_NE(face->GetPatchService()->FindPatchByKey(geometry.planes[0]), nullptr);

    KelM2TuvEngine* engine = face->GetEngine();
    ASSERT_NE(engine, nullptr);
    engine->SetCurrentMLoop(loop);
    for (int k = 0; k < 4; ++k) {
      auto* pcurve = dynamic_cast<KelM2TuvPCurve*>(geometry.pcurves[0][k]->GetM2Tuv());
      ASSERT_NE(pcurve, nullptr) << k;
      // The face level links its p-curves to it.
      pcurve->SetM2TuvFace(face);
      KelListPtrKelPCurve converted;
      int orientation = 0;
      pcurve->MakeC2(converted, orientation);
      KelListPtrKelPCurve available;
      KelRawCollint orientations;
      pcurve->GetAvailableLPC_MPC(available, orientations);
      ASSERT_EQ(available.Size(), 1) << k;
      EXPECT_EQ(available[1], geometry.plines[0][k]) << k;
    }

    // A p-curve of the face drawn on another surface is no p-curve of the loop.
    KelSurface* elsewhere = factory->CreatePlane({0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    ForeignPCurve mforeign(factory->CreatePLine(elsewhere, {0, 0}, {1, 0}));
    KelM2TuvPCurve foreign(engine, &mforeign, 99);
    foreign.SetM2TuvFace(face);
    KelListPtrKelPCurve converted;
    int orientation = 0;
    foreign.MakeC2(converted, orientation);
    KelListPtrKelPCurve available;
    KelRawCollint orientations;
    foreign.GetAvailableLPC_MPC(available, orientations);
    EXPECT_EQ(available.Size(), 0);
    engine->SetCurrentMLoop(nullptr);
  }
  factory->Release();
}

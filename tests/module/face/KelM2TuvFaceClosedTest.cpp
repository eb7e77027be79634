// Closed faces at the end of their migration: the cut of a host face that wraps around its
// surface, on the closed cylinder's lateral face after levels 0 to 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelClosedCylinderModel.h"
#include "KelEdge.h"
#include "KelError.h"
#include "KelFace.h"
#include "KelGeoFactory.h"
#include "KelLoop.h"
#include "KelM2TuvEdge.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvLoop.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelMathConstants.h"
#include "KelShell.h"
#include "KelSurLimits.h"
#include "KelSurface.h"
#include "KelTopExport.h"
#include "KelTopSkinOperator.h"

namespace {

KelM2TuvFace* FaceOf(KelMMMFace* face) { return dynamic_cast<KelM2TuvFace*>(face->GetM2Tuv()); }

// The cylinder's faces after levels 0 to 6, and a host face standing for the lateral face's:
// a skin of its patch surface over the given U range (the whole height), alone in the shell
// of the skin's body, which becomes the engine's working body.
struct SplitBench {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  std::unique_ptr<KelClosedCylinderModel> cylinder = std::make_unique<KelClosedCylinderModel>(factory);
  KelM2TuvFace* lateral = FaceOf(cylinder->faces[KelClosedCylinderModel::Lateral].get());
  KelM2TuvVContour* contour = nullptr;
  KelSurface* surface = nullptr;
  KelTopSkinOperator* skin = nullptr;
  KelBody* body = nullptr;
  KelShell* shell = nullptr;
  KelFace* face = nullptr;

  explicit SplitBench(double highU = 2 * KelPI) {
    std::vector<KelM2TuvFace*> faces;
    for (auto& f : cylinder->faces) faces.push_back(FaceOf(f.get()));
    for (int level = 0; level <= 6; ++level)
      for (KelM2TuvFace* f : faces) {
        KelError* error = GevTkCompatCtx([&] { f->Make(level, nullptr, nullptr); });
        EXPECT_EQ(error, nullptr) << level;
        if (error) error->Flush();
      }
    int nu = 0, nv = 0;
    KelM2TuvVFace* vface = lateral->GetTVFaces(nu, nv)[0][0];
    contour = static_cast<KelM2TuvVContour*>((*vface->GetContours())[1]);
    surface = vface->GetPatch()->GetSurface();
    const KelSurLimits limits(0, highU, 0, KelClosedCylinderModel::Height);
    skin = KelCreateTopSkin(factory, nullptr, surface, &limits);
    skin->SetFreezeMode(0);
    skin->Run();
    body = skin->GetResult();
    shell = skin->GetShell();
    face = shell->GetFace(1);
    lateral->GetEngine()->SetWorkingBody(body);
  }
  ~SplitBench() {
    lateral->GetEngine()->SetWorkingBody(nullptr);
    skin->Remove();
    cylinder.reset();
    factory->Release();
  }
  KelM2TuvVEdge* SeamVEdge() const {
    auto* edge = dynamic_cast<KelM2TuvEdge*>(cylinder->edges[KelClosedCylinderModel::Seam]->GetM2Tuv());
    return edge->First(lateral->GetLoop(1));
  }
  KelM2TuvVEdge* BottomVEdge() const { return static_cast<KelM2TuvVEdge*>((*contour->GetVEdges())[1]); }
};

// The skin's edge along the bottom (V = 0) and its seam edge (along U = 0).
KelEdge* SkinEdge(KelFace* face, bool seam) {
  KelLoop* loop = face->GetLoop(1);
  for (int i = 1; i <= loop->GetNbEdges(); ++i) {
    KelEdge* edge = loop->GetEdge(i);
    int uses = 0;
    for (int j = 1; j <= loop->GetNbEdges(); ++j) uses += loop->GetEdge(j) == edge ? 1 : 0;
    if ((uses == 2) == seam) return edge;
  }
  return nullptr;
}

// With the ratio 0.5 the cut follows the iso U = pi through the middle of the patch: two half
// cylinders of area 2 pi each, valid together, in place of the face in the target shell, with
// the face's orientation in the M shell (1 without); the contour forgets its face for the
// pieces, a boundary edge that the cut divides gives its pieces to its v-edge and the seam,
// left whole, none to its own; the temporary shell has left the body.
TEST(KelM2TuvFaceClosed, TheCutAtTheMiddleOfTheCylinderGivesTwoHalvesWithTheFaceOrientation) {
  for (int mOrientation : {0, -1, 1}) {
    SplitBench bench;
    KelEdge* bottom = SkinEdge(bench.face, false);
    KelEdge* seam = SkinEdge(bench.face, true);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(seam, nullptr);
    bench.BottomVEdge()->AssignEdge(bottom);
    bench.SeamVEdge()->AssignEdge(seam);
    KelM2TuvShell mShell(bench.lateral->GetEngine(), nullptr, 0);
    if (mOrientation) mShell.AddFace(bench.lateral, mOrientation);
    KelError* error = nullptr;
    const int cut = bench.lateral->SplitClosedFace(bench.contour, bench.face, KelIsoParamU, 0.5, bench.shell,
                                                   mOrientation ? &mShell : nullptr, error);
    ASSERT_EQ(cut, 1) << mOrientation;
    EXPECT_EQ(error, nullptr);
    ASSERT_EQ(bench.shell->GetNbFaces(), 2);
    const int expected = mOrientation ? mOrientation : 1;
    for (int i = 1; i <= 2; ++i) {
      int orientation = 0;
      KelFace* piece = bench.shell->GetFace(i, &orientation);
      EXPECT_EQ(orientation, expected) << mOrientation;
      EXPECT_NEAR(piece->GetArea(), 2 * KelPI, 1e-6);
    }
    EXPECT_EQ(bench.body->GetNbDomains(), 1);
    KelTopExport exported(bench.body);
    EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
    EXPECT_NEAR(exported.GetArea(), 4 * KelPI, 1e-6);
    EXPECT_EQ(bench.contour->GetKelFace(), nullptr);
    KelListPtrKelFace split;
    bench.contour->GetSplitFaces(split);
    ASSERT_EQ(split.Size(), 2);
    EXPECT_EQ(split[1], bench.shell->GetFace(1));
    EXPECT_EQ(split[2], bench.shell->GetFace(2));
    KelListPtrKelEdge pieces;
    bench.BottomVEdge()->GetSplitEdges(pieces);
    EXPECT_EQ(pieces.Size(), 2);
    bench.SeamVEdge()->GetSplitEdges(pieces);
    EXPECT_EQ(pieces.Size(), 0);
    EXPECT_EQ(bench.SeamVEdge()->GetEdge(), seam);
  }
}

// The iso U = pi misses a face that only covers U from 0 to 1: the cut moves to the nearest
// iso that crosses the face, U = 0.15 x 2 pi, and divides it there, the pieces covering the
// face's area of 2.
TEST(KelM2TuvFaceClosed, ACutThatMissesTheFaceMovesToTheNearestIsoAcrossIt) {
  SplitBench bench(1.0);
  KelError* error = nullptr;
  ASSERT_EQ(bench.lateral->SplitClosedFace(bench.contour, bench.face, KelIsoParamU, 0.5, bench.shell, nullptr, error),
            1);
  EXPECT_EQ(error, nullptr);
  ASSERT_EQ(bench.shell->GetNbFaces(), 2);
  EXPECT_NEAR(bench.shell->GetFace(1)->GetArea() + bench.shell->GetFace(2)->GetArea(), 2.0, 1e-6);
  EXPECT_NEAR(std::min(bench.shell->GetFace(1)->GetArea(), bench.shell->GetFace(2)->GetArea()),
              2 * (1.0 - 0.15 * 2 * KelPI), 1e-6);
  KelTopExport exported(bench.body);
  EXPECT_TRUE(exported.IsValid()) << exported.GetFaults();
}

// No iso of the cut's kind crosses a face covering U from 0 to 0.2 (the nearest tried stand
// at a tenth of the limits): the cut fails with the face's own error before the host is asked,
// the face is out of the target shell and the body holds no extra shell.
TEST(KelM2TuvFaceClosed, AFaceNoIsoCanDivideFailsWithItsOwnErrorAndLeavesNoExtraShell) {
  SplitBench bench(0.2);
  KelError* error = nullptr;
  EXPECT_EQ(bench.lateral->SplitClosedFace(bench.contour, bench.face, KelIsoParamU, 0.5, bench.shell, nullptr, error),
            0);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->GetMsgId(), "NotSplittedFaceERR_418");
  error->Flush();
  EXPECT_EQ(bench.shell->GetNbFaces(), 0);
  EXPECT_EQ(bench.body->GetNbDomains(), 1);
}

}  // namespace

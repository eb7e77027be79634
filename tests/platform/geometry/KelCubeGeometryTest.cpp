/*
 * Checks the surfaces and p-lines built for a cube, first face by face, then edge by edge. The
 * first pass converts each face's surface and tests that its single plane piece faces away from
 * the cube's centre. The second pass pairs the p-lines of two faces that share an edge, merges
 * them and measures the gap. The cube and its geometry sit in an inner block, so they are
 * destroyed before the factory they were built with is released.
 */
#include <gtest/gtest.h>

#include "KelCubeGeometry.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoTestTools.h"
#include "KelMergedCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

// The cube's geometry: each M surface converts to one plane piece, each M p-curve to its
// p-line, and the two p-lines of every edge draw the edge between its corners, with no gap.
TEST(KelCubeGeometry, PlanesAndPLinesOfTheCube) {
  KelGeoFactory* factory = new KelGeoFactory(1.0e-3);
  {
    KelCubeModel cube(factory);
    KelCubeGeometry geometry(cube, factory);
    for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
      KelListPtrKelSurface pieces;
      int nu = 0, nv = 0;
      short ori = 0;
      geometry.surfaces[f]->MakeC2(pieces, nu, nv, ori);
      ASSERT_EQ(pieces.Size(), 1) << "face " << f;
      EXPECT_EQ(nu * nv, 1);
      EXPECT_EQ(ori, 1);
      EXPECT_EQ(pieces[1]->GetTypeId(), KelPlaneTypeCode);
      KelMathVector normal;
      ASSERT_TRUE(pieces[1]->EvalNormal(KelSurParam(0.5, 0.5), normal));
      KelMathPoint centre = pieces[1]->EvalPoint(KelSurParam(0.5, 0.5));
      // The product is positive only for a normal that leaves the cube: a unit normal (1, 0, 0) at
      // centre (1, 0.5, 0.5) gives 0.5, the reversed one -0.5.
      EXPECT_GT(normal * (centre - KelMathPoint(0.5, 0.5, 0.5)), 0.49) << "outward normal of face " << f;
    }
    int edgesChecked = 0;
    KelGeoFactoryProtected* protectedPart = factory->GetProtectedInterface();
    for (int f = 0; f < KelCubeModel::NbFaces; ++f)
      for (int k = 0; k < 4; ++k) {
        KelListPtrKelPCurve c2;
        int ori = 0;
        geometry.pcurves[f][k]->MakeC2(c2, ori);
        ASSERT_EQ(c2.Size(), 1);
        EXPECT_EQ(c2[1], geometry.plines[f][k]);
        // The other face of the same edge.
        const int edge = KelCubeModel::FaceEdges[f][k];
        // Starting at f + 1 meets each pair of faces once, so an edge shared by two faces adds one
        // to edgesChecked, not two.
        for (int g = f + 1; g < KelCubeModel::NbFaces; ++g)
          for (int l = 0; l < 4; ++l) {
            if (KelCubeModel::FaceEdges[g][l] != edge) continue;
            KelMergedCurve* merged = protectedPart->CreateMergedCurve(geometry.plines[f][k], geometry.plines[g][l]);
            EXPECT_NEAR(merged->GetMaxGap(), 0, 1e-12) << "edge " << edge;
            EXPECT_EQ(merged->GetCurveOrientation(2), 1);
            KelMathPoint start;
            merged->GetStartPoint(start);
            ExpectNearPoint(start, KelCubeModel::Corner(KelCubeModel::EdgeEnds[edge][0]), "edge start");
            ++edgesChecked;
          }
      }
    EXPECT_EQ(edgesChecked, KelCubeModel::NbEdges);
  }
  factory->Release();
}

}  // namespace

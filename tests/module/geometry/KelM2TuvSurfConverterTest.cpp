/*
 * Checks the conversion of a surface into a grid of C2 pieces, first through a converter bound to
 * an M converter, then through KelM2TuvConverter itself. In the bound case the input is set on the
 * M converter, and MakeC2 fills the pieces, their counts along U and V, and the orientation. A
 * surface that needs no split comes back as the same object, while one with a C1 knot is cut
 * there. A conversion without result throws an error.
 */
#include <cmath>

#include "KelM2TuvConverter.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvSurfConverter.h"
#include "KelM2TuvVars.h"
#include "KelMMMSurfConverter.h"
#include "KelMathPoint.h"
#include "KelNurbsSurface.h"
#include "KelSurLimits.h"

namespace {

// Receives the outputs of a conversion. The zeros are not valid results, so a count or orientation
// that is left unwritten shows up. The list counts from 1.
struct Grid {
  KelListPtrKelSurface pieces;
  int nu = 0, nv = 0;
  short orientation = 0;
};

}  // namespace

TEST(KelM2TuvSurfConverter, APlaneConvertsToOnePiece) {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelMMMSurfConverter mconverter(nullptr, 1);
  mconverter.SetSurface(plane);
  // The orientation is not the default, which shows that MakeC2 hands on the value set on the M
  // converter.
  mconverter.SetOrientation(-1);
  KelTestBinder binder;
  auto* converter = binder.Bind<KelM2TuvSurfConverter>(mconverter, 1);
  // The inner converter does not exist until MakeC2 creates it, as the last check of this test
  // confirms.
  EXPECT_EQ(converter->GetConverter(), nullptr);
  Grid grid;
  converter->MakeC2(grid.pieces, grid.nu, grid.nv, grid.orientation);
  ASSERT_EQ(grid.pieces.Size(), 1);
  EXPECT_EQ(grid.pieces[1], plane);
  EXPECT_EQ(grid.nu, 1);
  EXPECT_EQ(grid.nv, 1);
  EXPECT_EQ(grid.orientation, -1);
  EXPECT_NE(converter->GetConverter(), nullptr);
}

// The pieces split the surface at its knot along U and keep its parametrisation: each piece
// is the surface itself over its span.
TEST(KelM2TuvSurfConverter, ANurbsSurfaceWithAC1KnotConvertsToTwoC2Pieces) {
  KelTestFactory factory;
  KelNurbsSurface* nurbs = CubicNurbsSurface(factory.factory);
  KelMMMSurfConverter mconverter(nullptr, 1);
  mconverter.SetSurface(nurbs);
  KelTestBinder binder;
  auto* converter = binder.Bind<KelM2TuvSurfConverter>(mconverter, 1);
  Grid grid;
  converter->MakeC2(grid.pieces, grid.nu, grid.nv, grid.orientation);
  ASSERT_EQ(grid.nu, 2);
  ASSERT_EQ(grid.nv, 1);
  ASSERT_EQ(grid.pieces.Size(), 2);
  EXPECT_EQ(grid.orientation, 1);
  for (int i = 0; i < 2; ++i) {
    KelSurface* piece = grid.pieces[i + 1];
    ASSERT_NE(piece, nullptr);
    // The pieces are new surfaces, unlike the plane above, which is returned as it is.
    EXPECT_NE(piece, nurbs);
    EXPECT_NEAR(piece->GetLimits().GetLowU(), i, 1e-12);
    EXPECT_NEAR(piece->GetLimits().GetHighU(), i + 1, 1e-12);
    for (double s : {0.1, 0.5, 0.9}) {
      // The parameter is that of the whole surface and does not restart at 0 on each piece: for
      // the second piece, s = 0.5 gives U = 1.5 and V = 0.5. The same p can therefore be evaluated
      // on both surfaces.
      const KelSurParam p(i + s, s);
      const KelMathPoint a = piece->EvalPoint(p), b = nurbs->EvalPoint(p);
      EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 0, 1e-9) << i << " " << s;
    }
  }
}

TEST(KelM2TuvSurfConverter, NoPieceIsAMiscError) {
  KelTestFactory factory;
  KelMMMSurfConverter mconverter(nullptr, 1);
  mconverter.SetSurface(CubicNurbsSurface(factory.factory));
  KelTestBinder binder;
  auto* converter = binder.Bind<KelM2TuvSurfConverter>(mconverter, 1);
  // With this switch at 1, the surface that gave two pieces in the test above gives none. The
  // error leaves the list empty.
  KelM2TuvVars::NewNurbsTransfer = 1;
  Grid grid;
  EXPECT_EQ(ThrownKey([&] { converter->MakeC2(grid.pieces, grid.nu, grid.nv, grid.orientation); }),
            "MiscErrorERR_300");
  EXPECT_EQ(grid.pieces.Size(), 0);
}

// A converter that builds no surface falls back on the M converter's own grid, which has
// nothing either.
TEST(KelM2TuvSurfConverter, NoSurfaceBuiltFallsBackOnTheGrid) {
  // No surface is set on the M converter. The error key differs from the one for a conversion that
  // gives no piece, and the inner converter stays null.
  KelMMMSurfConverter mconverter(nullptr, 1);
  KelTestBinder binder;
  auto* converter = binder.Bind<KelM2TuvSurfConverter>(mconverter, 1);
  Grid grid;
  EXPECT_EQ(ThrownKey([&] { converter->MakeC2(grid.pieces, grid.nu, grid.nv, grid.orientation); }),
            "InvalidInputFaceERR_416");
  EXPECT_EQ(converter->GetConverter(), nullptr);
}

// A copy owns its own transformations and keeps the result.
TEST(KelM2TuvConverter, ACopyKeepsSettingsAndResult) {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const KelMathTransformation1D shift(1.0, 2.0);
  KelM2TuvConverter original(factory.factory, plane, &shift, nullptr);
  EXPECT_EQ(original.GetObjectiveContinuity(), 2);
  // 1 differs from the initial 2, so a copy that went back to the initial value would be noticed.
  original.SetObjectiveContinuity(1);
  Grid grid;
  original.ConvertToValidSurfaces(1, grid.pieces, grid.nu, grid.nv);
  // Copied after the conversion, so the copy must carry the result too: it returns the same plane
  // object into a fresh list.
  KelM2TuvConverter copy(original);
  Grid again;
  copy.ConvertToValidSurfaces(1, again.pieces, again.nu, again.nv);
  EXPECT_EQ(copy.GetObjectiveContinuity(), 1);
  ASSERT_EQ(again.pieces.Size(), 1);
  EXPECT_EQ(again.pieces[1], plane);
}

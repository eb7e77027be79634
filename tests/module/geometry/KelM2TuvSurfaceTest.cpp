/*
 * Checks how an M surface is turned into a grid of C2 pieces, and what the resulting surface
 * object does with those pieces. The conversion is reached either through the M surface's own
 * GetC2Surfaces, or by binding a KelM2TuvSurface to it with a test binder and calling that object
 * directly. Valid planes must come back as the same objects in a 1 x 1 grid, while a failed or
 * inconsistent conversion must throw the input face error and leave empty outputs. The remaining
 * tests cover closure marks on a surface without a grid and the hand-over of pieces to a collector
 * that outlives each test.
 */
#include <vector>
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvSurface.h"
#include "KelMMMSurface.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelXlatorSaveTuvCollector.h"

// Through the M-model library, as a translator asks.
TEST(KelM2TuvSurface, EachCubeSurfaceConvertsToOneC2Piece) {
  KelTestFactory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    ASSERT_NE(dynamic_cast<KelM2TuvSurface*>(geometry.surfaces[f]->GetM2Tuv()), nullptr) << f;
    KelListPtrKelSurface pieces;
    int nu = 0, nv = 0;
    short orientation = 0;
    ASSERT_TRUE(geometry.surfaces[f]->GetC2Surfaces(pieces, nu, nv, orientation)) << f;
    // The list counts from 1, so its size is asserted before pieces[1] is read.
    ASSERT_EQ(pieces.Size(), 1) << f;
    EXPECT_EQ(pieces[1], geometry.planes[f]) << f;
    EXPECT_EQ(nu, 1) << f;
    EXPECT_EQ(nv, 1) << f;
    EXPECT_EQ(orientation, 1) << f;
    // Kept as it is while the surface relies on it.
    EXPECT_TRUE(geometry.planes[f]->IsExplicit()) << f;
  }
}

TEST(KelM2TuvSurface, PiecesGoBackToTheirOrdinaryModeWithTheObject) {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelMMMSurface msurface(nullptr, 1);
  msurface.SetSurface(plane);
  {
    // The binder lives in an inner scope so that the bound surface ends before the last check,
    // while the factory outside still holds the plane to be asked.
    KelTestBinder binder;
    KelListPtrKelSurface pieces;
    binder.Bind<KelM2TuvSurface>(msurface, 1)->GetAvailableGeometry(pieces);
    ASSERT_EQ(pieces.Size(), 1);
    EXPECT_TRUE(plane->IsExplicit());
  }
  EXPECT_FALSE(plane->IsExplicit());
}

// An M surface whose own conversion fails leaves the surface without pieces: the face level
// learns it through the input error.
TEST(KelM2TuvSurface, NoPieceIsAnInvalidInputFace) {
  KelMMMSurface msurface(nullptr, 1);  // no grid: its conversion throws
  KelTestBinder binder;
  auto* surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
  KelListPtrKelSurface pieces;
  // Starting from -1 shows that the zeros expected below were written by the failing call and not
  // left over.
  int nu = -1, nv = -1;
  short orientation = 0;
  EXPECT_EQ(ThrownKey([&] { surface->MakeC2(pieces, nu, nv, orientation); }), "InvalidInputFaceERR_416");
  EXPECT_EQ(pieces.Size(), 0);
  EXPECT_EQ(nu, 0);
  EXPECT_EQ(nv, 0);
}

// A translator's own conversion answering sizes that are no grid of its pieces.
class KelGridAnswer : public KelMMMSurface {
 public:
  KelGridAnswer(std::vector<KelSurface*> pieces, int nu, int nv)
      : KelMMMSurface(nullptr, 1), _pieces(std::move(pieces)), _nu(nu), _nv(nv) {}
  // Passes on the pieces and sizes it was built with, unchecked, so that any refusal comes from
  // the surface that calls it.
  void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) override {
    for (KelSurface* piece : _pieces) surfaces.Append(piece);
    nu = _nu;
    nv = _nv;
    orientation = 1;
  }

 private:
  std::vector<KelSurface*> _pieces;
  int _nu, _nv;
};

TEST(KelM2TuvSurface, AnAnswerThatIsNoGridIsAnInvalidInputFace) {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  struct Case {
    const char* name;
    std::vector<KelSurface*> pieces;
    int nu, nv;
  };
  // Comparing nu * nv with the number of pieces would not catch every case: -1 x -1 gives 1, which
  // matches the single plane, and 0 x 1 gives 0, which matches the empty list. The null patch has
  // a matching count too, so the entry itself must be looked at.
  const Case cases[] = {
      {"65536 x 65536, whose product wraps to 0 in int", {plane}, 65536, 65536},
      {"-1 x -1", {plane}, -1, -1},
      {"3 x 3 with one patch", {plane}, 3, 3},
      {"a null patch", {nullptr}, 1, 1},
      {"0 x 1", {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KelGridAnswer msurface(c.pieces, c.nu, c.nv);
    KelTestBinder binder;
    auto* surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
    KelListPtrKelSurface pieces;
    int nu = -1, nv = -1;
    short orientation = 0;
    EXPECT_EQ(ThrownKey([&] { surface->MakeC2(pieces, nu, nv, orientation); }), "InvalidInputFaceERR_416");
    // The conversion may already have appended a piece, yet none may reach the caller.
    EXPECT_EQ(pieces.Size(), 0);
    EXPECT_EQ(nu, 0);
    EXPECT_EQ(nv, 0);
  }
}

TEST(KelM2TuvSurface, ClosureMarksAndConfusionFlags) {
  KelMMMSurface msurface(nullptr, 1);
  KelTestBinder binder;
  auto* surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
  EXPECT_EQ(surface->GetClosureOnU(), 0);
  EXPECT_EQ(surface->GetClosureOnV(), 0);
  surface->SetClosureOnV();
  EXPECT_EQ(surface->GetClosureOnU(), 0);
  EXPECT_EQ(surface->GetClosureOnV(), 1);
  surface->SetClosureOnU();
  EXPECT_EQ(surface->GetClosureOnU(), 1);
  // No grid, no flag: nothing keeps the surface from being periodic, but no row can be read.
  EXPECT_TRUE(surface->IsPeriodicAlong(1));
  EXPECT_TRUE(surface->IsPeriodicAlong(2));
  KelError* error = GevTkCompatCtx([&] { surface->IsConfusedU(0); });
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->GetId(), KelSysFatalError::NullTrapId);
  error->Flush();
}

TEST(KelM2TuvSurface, SaveHandsItsPiecesToTheSharedCollector) {
  KelTestFactory factory;
  KelSurface* plane = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelMMMSurface msurface(nullptr, 1);
  msurface.SetSurface(plane);
  KelTestBinder binder;
  auto* surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
  KelListPtrKelSurface pieces;
  // Converts first, so that the surface has pieces when Save runs.
  surface->GetAvailableGeometry(pieces);
  surface->Save();
  ASSERT_EQ(GetSaveCollector()->GetSize(), 1);
  EXPECT_EQ(GetSaveCollector()->GetGeometry(1), plane);
  // Empties the shared collector, which would otherwise keep a plane whose factory ends with this
  // test.
  ResetSaveCollector();
}

/*
 * Checks the patch service that a surface builds over its grid of C2 pieces: the lookups, the
 * choice between a hash table and a plain array, the bounds that shrink to a point, and the
 * statistics text. GridSurface does the common setup, from the M surface to the finished patches,
 * and the tests read the result through Service(). Patches are numbered row by row with the V
 * index running fastest, while the list of pieces counts from 1. The switches that shape the
 * service are set before GridSurface is constructed, because its constructor already calls
 * MakePatch.
 */
#include "KelHashTable.h"
#include "KelM2TuvGeometryTestSupport.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvTraceCapture.h"
#include "KelM2TuvVars.h"
#include "KelMMMSurface.h"
#include "KelNurbsGridFixture.h"
#include "KelSurface.h"

namespace {

// A surface object on the grid, converted (its pieces are the M surface's C2 pieces), with
// its patch service built.
struct GridSurface {
  // Members are destroyed in reverse order, so the binder goes before the M surface that was
  // passed to Bind. Keep this order of declaration.
  KelMMMSurface msurface{nullptr, 1};
  KelTestBinder binder;
  KelM2TuvSurface* surface = nullptr;
  KelListPtrKelSurface pieces;
  explicit GridSurface(const KelNurbsGrid& grid) {
    msurface.SetSurfaces(grid.pieces, grid.nu, grid.nv);
    surface = binder.Bind<KelM2TuvSurface>(msurface, 1);
    // The pieces are kept so that a test can compare the surface of a patch with the piece at the
    // same place in the grid.
    surface->GetAvailableGeometry(pieces);
    surface->MakePatch();
  }
  // Asks the surface again at each call, so a test that remakes or deletes the patches sees the
  // current service. The result is null when there is none.
  KelM2TuvPatchService* Service() const { return surface->GetPatchService(); }
};

}  // namespace

TEST(KelM2TuvPatchService, FindsThePatchOfEachPiece) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const KelNurbsGrid grid(factory.factory, 3, 2);
  GridSurface made(grid);
  KelM2TuvPatchService* service = made.Service();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->GetType(), KelM2TuvPatchHTable);  // the default of "KelM2TuvHPatch"
  EXPECT_EQ(service->GetNu(), 3);
  EXPECT_EQ(service->GetNv(), 2);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      // With two columns, patch (2, 1) has index 2 * 2 + 1 = 5 and belongs to piece 6 of the list.
      KelSurface* piece = made.pieces[i * 2 + j + 1];
      KelM2TuvPatch* patch = service->GetPatchFromCoord(i, j);
      ASSERT_NE(patch, nullptr);
      EXPECT_EQ(patch->GetSurface(), piece);
      EXPECT_EQ(service->FindPatchByKey(piece), patch);
      EXPECT_EQ(service->GetPatchIndex(patch), i * 2 + j);
      EXPECT_EQ(service->GetPatchFromIndex(i * 2 + j), patch);
      // -9 is neither a valid index nor the -1 of a failed lookup, so outputs left unwritten would
      // fail the test.
      int row = -9, column = -9;
      EXPECT_EQ(service->GetPatchFromKey(piece, row, column), patch);
      EXPECT_EQ(row, i);
      EXPECT_EQ(column, j);
    }
  }
  // This plane is not a piece of the grid. The lookup must overwrite the zeros, which would name a
  // real patch, with -1.
  KelSurface* other = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  int row = 0, column = 0;
  EXPECT_EQ(service->GetPatchFromKey(other, row, column), nullptr);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(service->GetPatchIndex(nullptr), -1);
  EXPECT_FALSE(made.surface->HasBoundDegenerated());
  EXPECT_EQ(service->GetDegenBounds(), 0);
}

TEST(KelM2TuvPatchService, OutOfRangeLookupsAnswerNullWithOneErrorLine) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const KelNurbsGrid grid(factory.factory, 3, 2);
  GridSurface made(grid);
  KelM2TuvTraceCapture capture;
  // Rows run from 0 to 2, so 3 is the first one out of range. Counting the newlines proves that a
  // single line is written.
  EXPECT_EQ(made.Service()->GetPatchFromCoord(3, 0), nullptr);
  EXPECT_EQ(std::count(capture.err.begin(), capture.err.end(), '\n'), 1);
  EXPECT_NE(capture.err.find("KelM2TuvPatchService::GetPatchFromCoord "), std::string::npos);
  EXPECT_NE(capture.err.find(" : error on patch \n"), std::string::npos);
  capture.Clear();
  // The six patches have indices 0 to 5, so 6 is the first one past the end.
  EXPECT_EQ(made.Service()->GetPatchFromIndex(6), nullptr);
  EXPECT_NE(capture.err.find("KelM2TuvPatchService::GetPatchFromIndex 6 : error on patch "), std::string::npos);
}

TEST(KelM2TuvPatchService, OneByOneGridHasOneBucketWhateverTheFactor) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  // Set before the surfaces are made, since the table gets its dimension when the service is
  // built.
  KelM2TuvVars::KelM2TuvHPatchFactor = 8;
  const KelNurbsGrid single(factory.factory, 1, 1);
  GridSurface made(single);
  ASSERT_NE(made.Service()->GetHashTable(), nullptr);
  EXPECT_EQ(made.Service()->GetHashTable()->GetDimension(), 1);
  const KelNurbsGrid wide(factory.factory, 3, 2);
  GridSurface spread(wide);
  // 3 * 2 patches times the factor 8 give 48 buckets, whereas the single patch above keeps one
  // bucket and not 8.
  EXPECT_EQ(spread.Service()->GetHashTable()->GetDimension(), 48);
}

// "KelM2TuvHPatch" 1 keeps a table for grids of two pieces and more; 2 never makes one; 0 no
// service at all.
TEST(KelM2TuvPatchService, TheSwitchChoosesTheServiceType) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  // A value of 3 makes a table even for a single piece. Type -1 in this list means that no service
  // is expected.
  const struct {
    int hpatch, nu, type;
  } cases[] = {{1, 1, KelM2TuvPatchArray}, {1, 2, KelM2TuvPatchHTable}, {2, 2, KelM2TuvPatchArray},
               {3, 1, KelM2TuvPatchHTable}, {0, 1, -1}};
  for (const auto& c : cases) {
    KelM2TuvSwitchSnapshot switches;
    KelM2TuvVars::KelM2TuvHPatch = c.hpatch;
    const KelNurbsGrid grid(factory.factory, c.nu, 1);
    GridSurface made(grid);
    if (c.type < 0) {
      EXPECT_EQ(made.Service(), nullptr);
      continue;
    }
    ASSERT_NE(made.Service(), nullptr) << c.hpatch;
    EXPECT_EQ(made.Service()->GetType(), c.type) << c.hpatch << " " << c.nu;
    EXPECT_EQ(made.Service()->GetHashTable() != nullptr, c.type == KelM2TuvPatchHTable);
    // Without table, no patch is found by its surface.
    if (c.type == KelM2TuvPatchArray) {
      EXPECT_EQ(made.Service()->FindPatchByKey(made.pieces[1]), nullptr);
    }
  }
  // The argument of MakePatch chooses too: 0 is refused with an error and leaves no service, and 1
  // makes an array. After DeleteSPatch the pointer is null again.
  const KelNurbsGrid grid(factory.factory, 1, 1);
  GridSurface made(grid);
  EXPECT_EQ(ThrownKey([&] { made.surface->MakePatch(0); }), "MiscErrorERR_300");
  EXPECT_EQ(made.Service(), nullptr);
  made.surface->MakePatch(1);
  EXPECT_EQ(made.Service()->GetType(), KelM2TuvPatchArray);
  made.surface->DeleteSPatch();
  EXPECT_EQ(made.Service(), nullptr);
}

TEST(KelM2TuvPatchService, ABoundIsDegeneratedWhenEveryPatchAlongItIs) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const KelNurbsGrid fan(factory.factory, 3, 2, KelNurbsGrid::Fan);
  GridSurface pinched(fan);
  EXPECT_TRUE(pinched.Service()->IsBoundDegenerated(0));
  EXPECT_FALSE(pinched.Service()->IsBoundDegenerated(2));
  // Side 0 has the bit 8 in this mask, as it has in a position word, so a mask of 8 means that
  // this bound alone is degenerated.
  EXPECT_EQ(pinched.Service()->GetDegenBounds(), 8);
  EXPECT_TRUE(pinched.surface->HasBoundDegenerated());
  EXPECT_TRUE(pinched.Service()->HasDegeneratedPatch());
  // One corner of row 1 moved off the point: that patch's side 0 is a true side.
  const KelNurbsGrid opened(factory.factory, 3, 2, [](double u, double v) {
    return u == 2 && v == 0 ? KelMathPoint(0.5, 0, 0) : KelNurbsGrid::Fan(u, v);
  });
  GridSurface open(opened);
  // One patch with a true side 0 is enough to take the whole bound out of the mask, which goes
  // from 8 to 0.
  EXPECT_FALSE(open.Service()->GetPatchFromCoord(1, 0)->IsSideDegenerated(0));
  EXPECT_FALSE(open.Service()->IsBoundDegenerated(0));
  EXPECT_EQ(open.Service()->GetDegenBounds(), 0);
}

TEST(KelM2TuvPatchService, StatisticsOfTheTable) {
  KelTestFactory factory;
  KelTestSurfUtility utility;
  const KelNurbsGrid grid(factory.factory, 3, 2);
  GridSurface made(grid);
  KelM2TuvTraceCapture capture;
  made.surface->DumpPatchStats();
  // The size is 3 * 2 patches times the factor 1, so 6.
  EXPECT_NE(capture.out.find(" (factor 1) siz 6 col "), std::string::npos) << capture.out;
  capture.Clear();
  // With argument 1 the six patches get no table, and the dump reports the grid size in place of
  // the table's figures.
  made.surface->MakePatch(1);
  made.surface->DumpPatchStats();
  EXPECT_NE(capture.out.find(" no map used : nu*nv 6 <= 2\n"), std::string::npos) << capture.out;
}

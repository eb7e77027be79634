/*
 * Writes geometries through a pack into a byte stream and reads them back through a second pack,
 * whose stream must first be given a replay. What is read lives in a factory other than the one it
 * was written from, with the same resolution. An edge curve can be appended and written, but
 * reading it raises a stream error. A last test covers the stream factory's answers about
 * operators.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelExtGevReplay.h"
#include "KelGeoFactory.h"
#include "KelGeoFactoryProtected.h"
#include "KelGeoStreamFactory.h"
#include "KelGeometryPack.h"
#include "KelGevStream.h"
#include "KelMergedCurve.h"
#include "KelPLine.h"
#include "KelSurface.h"

namespace {

// The floor z = 0 and the wall y = 0, meeting along the x axis from 0 to 2.
struct Planes {
  // Has to stay the first member: members are initialised in the order of declaration, and those
  // below are created from it.
  KelGeoFactory* factory = new KelGeoFactory();
  KelSurface* floor = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KelSurface* wall = factory->CreatePlane({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  KelPLine* onFloor = factory->CreatePLine(floor, {0, 0}, {2, 0});
  // Both p-lines run from (0, 0) to (2, 0) in planes whose U is the x axis, so they draw the same
  // segment in space and can be merged.
  KelPLine* onWall = factory->CreatePLine(wall, {0, 0}, {2, 0});
  ~Planes() { factory->Release(); }
};

TEST(KelGeometryPack, GeometriesComeBackInOrderInAFactoryTheReplayKeeps) {
  Planes m;
  KelGeometryPack pack(nullptr);
  pack.Append(m.onWall);
  pack.Append(m.onFloor);
  KelGevStream written;
  pack.Stream(written);

  // Declared before the reading stream and pack, so it is destroyed after them.
  std::unique_ptr<KelExtGevReplay> replay(new KelExtGevReplay());
  KelGevStream read(written.GetBytes());
  read.GetMathStreamImpl()->SetReplay(replay.get());
  KelGeometryPack back(nullptr);
  back.UnStream(read);
  ASSERT_EQ(back.GetSize(), 2);
  // Positions in a pack count from 1.
  auto* first = dynamic_cast<KelPLine*>(back.Get(1));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->GetContainer(), m.factory);
  EXPECT_DOUBLE_EQ(first->GetContainer()->GetResolution(), m.factory->GetResolution());
  KelMathPoint end;
  first->GetEndPoint(end);
  EXPECT_NEAR(end.x, 2, 1e-12);
  EXPECT_NE(dynamic_cast<KelPLine*>(back.Get(2)), nullptr);
}

TEST(KelGeometryPack, AnEdgeCurveIsWrittenAsItsMembersAndRefusedOnReading) {
  Planes m;
  KelMergedCurve* merged =
      KelGeoFactoryProtected::GetFactoryProtectedInterface(m.factory)->CreateMergedCurve(m.onFloor, m.onWall);
  ASSERT_NE(merged, nullptr);
  KelGeometryPack pack(nullptr);
  pack.Append(merged);
  KelGevStream written;
  // Writing raises nothing; the refusal comes only from UnStream below.
  pack.Stream(written);

  std::unique_ptr<KelExtGevReplay> replay(new KelExtGevReplay());
  KelGevStream read(written.GetBytes());
  read.GetMathStreamImpl()->SetReplay(replay.get());
  KelGeometryPack back(nullptr);
  KelError* error = GevTkCompatCtx([&] { back.UnStream(read); });
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->IsA("KelGevStreamError"));
  EXPECT_NE(std::string(error->GetText()).find("edge curve"), std::string::npos) << error->GetText();
  error->Flush();
}

TEST(KelGeoStreamFactory, ListsNoOperatorAndNamesNoLibrary) {
  KelGeoStreamFactory factory;
  KelListValKelString operators;
  EXPECT_EQ(factory.GetAvailableOperators(operators), 0);
  EXPECT_EQ(operators.Size(), 0);
  char* library = nullptr;
  // The answer is an array that the caller owns and frees with delete[].
  factory.GetSharedlibOfOperator("KelLPCMerger", library);
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(library, "");
  delete[] library;
}

}  // namespace

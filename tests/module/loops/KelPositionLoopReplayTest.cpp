#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelExtGevReplay.h"
#include "KelGevOutput.h"
#include "KelGevReplayRecord.h"
#include "KelGevReplayTool.h"
#include "KelGevStream.h"
#include "KelGevStreamError.h"
#include "KelIGevStreamFactory.h"
#include "KelListPtrs.h"
#include "KelM2TuvStreamFactory.h"
#include "KelPCurve.h"
#include "KelPositionLoopImp.h"
#include "KelPositionLoopTestFixtures.h"

namespace {

// The cylinder in three columns, once round at v = 0.2, with a small loop in the middle column
// whose last curve runs against its parameter.
void BuildCylinderFace(KelPositionLoopBench& bench) {
  bench.MakeCylinder(3);
  bench.degeneracy = 0x80;
  std::vector<KelTestSide> sides;
  for (int iu = 0; iu < 3; ++iu) sides.push_back({bench.Cell(iu), {2 * KelTestPi * iu / 3, 0.2}, {2 * KelTestPi * (iu + 1) / 3, 0.2}});
  bench.AddLoop(sides);
  bench.AddRectangle(bench.Cell(1), 2.5, 3, 0.5, 0.8);
  PCurveDataElement& last = (*bench.lists[1])[4];
  last._pcurve = bench.factory->CreatePLine(bench.Cell(1), {2.5, 0.5}, {2.5, 0.8});
  last._limits = KelCrvLimits(0, 0.3);
  last._sameDirection = false;
}

// A recorded input loaded for a replay: the replay object owns what the operator stands on.
struct Loaded {
  std::unique_ptr<KelM2TuvStreamFactory> replay{new KelM2TuvStreamFactory()};
  std::unique_ptr<KelGeoOperator> op;
  ~Loaded() { op.reset(); }
  KelPositionLoopImp* Imp() const { return dynamic_cast<KelPositionLoopImp*>(op.get()); }
};

void Load(const std::vector<unsigned char>& bytes, Loaded& loaded) {
  KelGevStream stream(bytes);
  stream.GetMathStreamImpl()->SetReplay(loaded.replay.get());
  loaded.op.reset(KelLoadKelPositionLoop(stream));
}

// The error that loading the bytes throws, its key; empty when it loads.
std::string LoadError(const std::vector<unsigned char>& bytes) {
  Loaded loaded;
  KelError* error = GevTkCompatCtx([&] { Load(bytes, loaded); });
  if (!error) return "";
  std::string key = error->GetMsgId();
  if (!error->IsA("KelGevStreamError")) key = "not a stream error: " + key;
  error->Flush();
  return key;
}

std::vector<unsigned char> InputOf(KelPositionLoop& op) {
  KelGevStream stream;
  op.WriteInput(stream);
  return stream.GetBytes();
}

// Written, loaded and run again, the operator has the same grid, closures, degeneracy, loops
// and curves, and gives the same types.
TEST(KelPositionLoopReplay, ALoadedInputIsTheRecordedOperator) {
  KelPositionLoopBench bench;
  BuildCylinderFace(bench);
  bench.Create();
  const std::vector<unsigned char> bytes = InputOf(*bench.op);
  ASSERT_EQ(bench.op->Run(), 0);
  const auto* recorded = static_cast<const KelPositionLoopImp*>(bench.op.get());

  Loaded loaded;
  Load(bytes, loaded);
  KelPositionLoopImp* replayed = loaded.Imp();
  ASSERT_NE(replayed, nullptr);
  const KelMultiSurface* grid = replayed->GetMultiSurface();
  ASSERT_EQ(grid->GetNbU(), 3);
  ASSERT_EQ(grid->GetNbV(), 1);
  int report = 0;
  EXPECT_TRUE(grid->IsC0ClosedU(report));
  EXPECT_EQ(report, -1);
  EXPECT_FALSE(grid->IsC0ClosedV(report));
  for (int iu = 0; iu < 3; ++iu) {
    ASSERT_NE(grid->GetSurface(iu, 0), nullptr);
    EXPECT_NEAR(grid->GetSurfaceLimits(iu, 0).GetHighU(), bench.grid->GetSurfaceLimits(iu, 0).GetHighU(), 1e-15);
  }
  EXPECT_EQ(replayed->GetDegeneracy(), 0x80);
  EXPECT_EQ(replayed->GetFactory()->GetResolution(), bench.factory->GetResolution());
  ASSERT_EQ(replayed->GetNbLoops(), 2);
  for (int i = 0; i < 2; ++i) {
    const KelPositionLoopRecord& a = *recorded->GetLoopRecord(i);
    const KelPositionLoopRecord& b = *replayed->GetLoopRecord(i);
    ASSERT_EQ(a.curves.size(), b.curves.size());
    for (std::size_t k = 0; k < a.curves.size(); ++k) {
      EXPECT_EQ(a.curves[k]->orientation, b.curves[k]->orientation) << i << " " << k;
      EXPECT_NEAR(a.curves[k]->limits.GetLow(), b.curves[k]->limits.GetLow(), 1e-15);
      EXPECT_NEAR(a.curves[k]->limits.GetHigh(), b.curves[k]->limits.GetHigh(), 1e-15);
      const int column = i == 0 ? static_cast<int>(k) : 1;
      EXPECT_EQ(b.curves[k]->pcurve->GetSurface(), grid->GetSurface(column, 0)) << i << " " << k;
    }
  }
  EXPECT_EQ(replayed->GetLoopRecord(1)->curves[3]->orientation, -1);
  ASSERT_EQ(replayed->Run(), 0);
  EXPECT_EQ(replayed->GetLoopType(0), KelPositionLoop::V_Separation);
  EXPECT_EQ(replayed->GetLoopType(1), KelPositionLoop::Internal);
  EXPECT_EQ(loaded.replay->GetNbToolsToDelete(), 2);  // the factory and the grid

  KelGevStream output;
  bench.op->WriteOutput(output);
  KelGevStream again(output.GetBytes());
  KelGevOutput text;
  EXPECT_EQ(replayed->ValidateOutput(again, text, 0), 1);
  EXPECT_EQ(text.GetText(), "");
}

// The degeneracy, curve limits and orientations are read under other labels than they are
// written with; the stream does not hold the reader to them.
TEST(KelPositionLoopReplay, SomeFieldsAreReadUnderAnotherLabel) {
  KelPositionLoopBench bench;
  bench.MakePlane();
  bench.AddSquare(bench.Cell(0), 2, 8);
  bench.Create();
  KelGevStream stream(InputOf(*bench.op));
  Loaded loaded;
  stream.GetMathStreamImpl()->SetReplay(loaded.replay.get());
  loaded.op.reset(KelLoadKelPositionLoop(stream));
  EXPECT_TRUE(stream.GetMathStreamImpl()->AtEnd());
  EXPECT_EQ(stream.GetMathStreamImpl()->GetLastReadLabel(), "orientation");
  ASSERT_NE(loaded.Imp(), nullptr);
  EXPECT_EQ(loaded.Imp()->GetLoopRecord(0)->curves.size(), 4u);
}

// The recorded types against the computed ones: each difference is named, a different number
// of loops stops the comparison, and a type out of the enumeration is read as Unknown.
TEST(KelPositionLoopReplay, ValidationNamesWhatChanged) {
  KelPositionLoopBench bench;
  bench.MakePlane(40, 10);
  bench.AddSquare(bench.Cell(0), 0, 10);
  bench.AddSquare(bench.Cell(0), 4, 6);
  bench.AddRectangle(bench.Cell(0), 20, 30, 0, 10);
  bench.Create();
  ASSERT_EQ(bench.op->Run(), 0);  // External, Internal, Internal
  struct Case {
    std::vector<short> types;
    int valid;
    std::string text;
  };
  const Case cases[] = {
      {{1, 2, 2}, 1, ""},
      {{1, 1, 2}, 0, "Error: loop nb 1 type has changed\n\tReference loop type: External\n\tComputed loop type: Internal\n"},
      {{1, 2}, 0, "Error: Number of loops is different\nRef number of loops is 2\nOutput number of loops is 3\n"},
      {{1, 2, 9}, 0, "Error: loop nb 2 type has changed\n\tReference loop type: Unknown\n\tComputed loop type: Internal\n"},
  };
  for (const Case& c : cases) {
    KelGevStream recorded;
    int section = 0, version = 0;
    recorded.OpenFactoryForWrite(bench.factory, section, version);
    recorded.GetMathStreamImpl()->WriteShort("version", 1);
    recorded.GetMathStreamImpl()->WriteULONG64("NbLoops", c.types.size());
    for (short type : c.types) recorded.GetMathStreamImpl()->WriteShort("", type);
    recorded.CloseFactoryForWrite(section, version);
    KelGevStream read(recorded.GetBytes());
    KelGevOutput text;
    EXPECT_EQ(bench.op->ValidateOutput(read, text, 0), c.valid) << c.text;
    EXPECT_EQ(text.GetText(), c.text);
  }
  KelGevStream written;
  bench.op->WriteOutput(written);
  KelGevStream read(written.GetBytes());
  KelGevOutput text;
  EXPECT_EQ(bench.op->ValidateOutput(read, text, 0), 1);
}

// A cut or inconsistent record is refused with a stream error, leaving nothing behind (the
// sanitizer's leak check holds the loader to it).
TEST(KelPositionLoopReplay, ABrokenRecordIsRefused) {
  KelPositionLoopBench bench;
  BuildCylinderFace(bench);
  bench.Create();
  std::vector<unsigned char> bytes = InputOf(*bench.op);
  EXPECT_EQ(LoadError(bytes), "");
  bytes.resize(bytes.size() * 2 / 3);
  EXPECT_FALSE(LoadError(bytes).empty());
  EXPECT_EQ(LoadError(bytes).find("not a stream error"), std::string::npos) << LoadError(bytes);

  // Hand-made records: a cell that is a p-curve, a loop announcing more curves than there are
  // geometries, a grid larger than the geometries.
  KelPCurve* pline = bench.factory->CreatePLine(bench.Cell(0), {0, 0}, {1, 0});
  struct Case {
    const char* name;
    bool cellIsCurve;
    int nU;
    unsigned long long curves;
  };
  const Case cases[] = {{"a cell that is a p-curve", true, 1, 0},
                        {"more curves than geometries", false, 1, 2},
                        {"a grid larger than its geometries", false, 3, 0}};
  for (const Case& c : cases) {
    KelGevStream stream;
    KelMathStreamImpl& impl = *stream.GetMathStreamImpl();
    KelExtGevReplay::StreamConfig(stream, nullptr);
    int section = 0, version = 0;
    stream.OpenFactoryForWrite(bench.factory, section, version);
    impl.WriteShort("iVersion", 1);
    KelListPtrKelGeometry geometries;
    geometries.Append(c.cellIsCurve ? static_cast<KelGeometry*>(pline) : bench.Cell(0));
    geometries.Append(pline);
    impl.WriteULONG64("NbGeometries", 2);
    stream.WriteGeometryTuv("InputGeometries", geometries);
    impl.WriteLong("", c.nU);
    impl.WriteLong("", 1);
    for (int k = 0; k < 4; ++k) impl.WriteDouble("", k < 2 ? k * 2.0 : k - 2.0);
    impl.WriteLong("", -1);
    impl.WriteBoolean("", 1);
    impl.WriteLong("", -1);
    impl.WriteBoolean("", 0);
    impl.WriteShort("Degeneracy", 0);
    impl.WriteULONG64("", 1);
    impl.WriteULONG64("", c.curves);
    for (unsigned long long k = 0; k < c.curves; ++k) {
      impl.WriteDouble("", 0);
      impl.WriteDouble("", 1);
      impl.WriteBoolean("orientation", 1);
    }
    stream.CloseFactoryForWrite(section, version);
    EXPECT_EQ(LoadError(stream.GetBytes()), KelGevStreamError::BadValue) << c.name;
  }
}

// In the host's record mode a run is recorded, and the host's replay finds the module's
// loader, runs the operator again and validates it.
TEST(KelPositionLoopReplay, TheHostReplaysARecordedRun) {
  KelPositionLoopBench bench;
  BuildCylinderFace(bench);
  bench.Create();
  KelGevReplayRecord::ClearRecords();
  KelGevReplayRecord::SetRecordMode(true);
  KelGevReplayRecord::SetPrefixeName("_MFA12");
  EXPECT_EQ(bench.op->Run(), 0);
  KelGevReplayRecord::SetRecordMode(false);
  KelGevReplayRecord::SetPrefixeName(nullptr);
  ASSERT_EQ(KelGevReplayRecord::GetLastDroppedError(), nullptr);
  ASSERT_EQ(KelGevReplayRecord::GetRecords().size(), 1u);
  const KelGevReplayRecord& record = KelGevReplayRecord::GetRecords().front();
  EXPECT_EQ(record.operatorId, "KelPositionLoop");
  EXPECT_EQ(record.prefixName, "_MFA12");
  EXPECT_EQ(record.runtimeLevel, 1);
  EXPECT_EQ(record.streamVersion, 1);
  std::string text;
  EXPECT_TRUE(KelGevReplayTool::Replay(record, text)) << text;

  short level = 0, version = 0;
  std::unique_ptr<KelIGevStreamFactory> factory(bench.op->IsRecordable(level, version));
  EXPECT_NE(dynamic_cast<KelM2TuvStreamFactory*>(factory.get()), nullptr);
  KelGevReplayRecord::ClearRecords();
}

}  // namespace

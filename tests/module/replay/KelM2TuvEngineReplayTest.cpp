#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KelBody.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGevReplayRecord.h"
#include "KelM2TuvChildRun.h"
#include "KelM2TuvModule.h"

namespace {

struct Factory {
  KelGeoFactory* factory = new KelGeoFactory();
  ~Factory() { factory->Release(); }
};

// Each case runs as a host operator with the host's record mode on, in a process of its own
// started with "KelM2Tuv_EngineOperator_Test".
class KelM2TuvEngineReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    KelGevReplayRecord::ClearRecords();
    KelGevReplayRecord::SetRecordMode(KelM2TuvModule::EngineOperatorTest != nullptr);
  }
  // True in the test's first process, which has the case run in its child and checks that it
  // passed.
  static bool InParent(const std::string& assignments = "") {
    if (KelM2TuvModule::EngineOperatorTest) return false;
    EXPECT_TRUE(KelM2TuvRunThisTestWith("KelM2Tuv_EngineOperator_Test=1 " + assignments));
    return true;
  }
  void TearDown() override {
    KelGevReplayRecord::SetRecordMode(false);
    KelGevReplayRecord::ClearRecords();
  }

  // One recorded transfer of the object; the record kept.
  static KelGevReplayRecord Record(KelMMMEngine& engine, KelMMMObject* object) {
    const std::size_t before = KelGevReplayRecord::GetRecords().size();
    KelBody* result = nullptr;
    EXPECT_TRUE(engine.MakeTransfer(object, result)) << (engine.GetLastError() ? std::string(engine.GetLastError()->GetMsgId()) + " " + engine.GetLastError()->GetText() : "");
    EXPECT_EQ(KelGevReplayRecord::GetLastDroppedError(), nullptr);
    EXPECT_EQ(KelGevReplayRecord::GetRecords().size(), before + 1);
    return KelGevReplayRecord::GetRecords().back();
  }
};

TEST_F(KelM2TuvEngineReplay, ATransferIsRecordedUnderTheEngineOperatorAndTheBodysKey) {
  if (InParent()) return;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  const KelGevReplayRecord record = Record(*cube.engine, cube.body.get());
  EXPECT_EQ(record.operatorId, "KelM2TuvEngineOperator");
  EXPECT_EQ(record.prefixName, "_M2Tuv_1_");
  EXPECT_EQ(record.runtimeLevel, 1);
  EXPECT_EQ(record.streamVersion, 2);
  EXPECT_FALSE(record.input.empty());
  EXPECT_FALSE(record.output.empty());
}

// A second body of the cube's faces, on the cube's engine.
struct SecondBody {
  KelMMMBody body;
  KelMMMLump lump;
  KelMMMVolume volume;
  KelMMMShell shell;
  explicit SecondBody(KelCubeModel& cube)
      : body(cube.engine.get(), 11), lump(cube.engine.get(), 12), volume(cube.engine.get(), 13),
        shell(cube.engine.get(), 14) {
    EXPECT_TRUE(body.AddLump(&lump));
    EXPECT_TRUE(lump.AddVolume(&volume));
    EXPECT_TRUE(volume.AddShell(&shell));
    for (auto& face : cube.faces) EXPECT_TRUE(shell.AddFace(face.get(), 1));
  }
};

// Every mark set by the first record is cleared: the second, of a body with the same faces,
// holds them whole, as the same body recorded alone does.
TEST_F(KelM2TuvEngineReplay, TwoTransfersInARowGiveTwoWholeInputs) {
  if (InParent()) return;
  Factory factory;
  KelCubeModel cube(factory.factory);
  KelCubeGeometry geometry(cube, factory.factory);
  SecondBody second(cube);
  Record(*cube.engine, cube.body.get());
  const KelGevReplayRecord afterAnother = Record(*cube.engine, &second.body);

  Factory aloneFactory;
  KelCubeModel alone(aloneFactory.factory);
  KelCubeGeometry aloneGeometry(alone, aloneFactory.factory);
  SecondBody aloneSecond(alone);
  // The same first transfer, unrecorded: it converts the same geometry, which the second
  // record holds, and sets no record mark.
  KelGevReplayRecord::SetRecordMode(false);
  KelBody* unrecorded = nullptr;
  alone.engine->MakeTransfer(alone.body.get(), unrecorded);
  KelGevReplayRecord::SetRecordMode(true);
  EXPECT_EQ(afterAnother.input, Record(*alone.engine, &aloneSecond.body).input);
}

}  // namespace

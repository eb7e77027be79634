/*
 * Records runs of two test operators, a line length and a cube, and replays the records to see
 * whether they give the recorded output again. In record mode a run leaves its input and output as
 * bytes; the replay tool rebuilds the operator from the input, runs it and compares the result
 * with the output, writing differences and errors to a text. Other cases alter a record and expect
 * a named error. Record mode and the record list are static state, so the fixture switches the
 * mode and clears the list around its cases.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelBasicCurve.h"
#include "KelBody.h"
#include "KelCartesianPoint.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGevReplayRecord.h"
#include "KelGevReplayTool.h"
#include "KelGevStream.h"
#include "KelReplayTestOperators.h"
#include "KelSurface.h"
#include "KelTopData.h"
#include "KelTopOperator.h"
#include "KelTestWorkFolder.h"

// POSIX leaves this declaration to the program; the spawning case copies the list to add a
// variable for its child.
extern char** environ;

namespace {

// A factory with a line of length 5 from (1, 2, 3).
struct LineModel {
  // Must stay declared before the line, since members are initialized in declaration order and the
  // line is made by this factory. The length is sqrt(3^2 + 4^2 + 0^2) = 5.
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelCurve* line = factory->CreateLine({1, 2, 3}, {4, 6, 3});
  ~LineModel() { factory->Release(); }
};

class KelGevReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    KelRegisterTestReplay();
    KelGevReplayRecord::SetRecordMode(true);
  }
  // Records left behind would break the next case, as several expect exactly one record after
  // their first run.
  void TearDown() override {
    KelGevReplayRecord::SetRecordMode(false);
    KelGevReplayRecord::ClearRecords();
  }

  // One run of the cube operator, recorded; the record kept. Its inputs are a line and a
  // plane of the operator's factory.
  static KelGevReplayRecord RecordCube(int freezeMode = 0) {
    KelGeoFactory* factory = new KelGeoFactory(1e-3);
    KelListPtrKelGeometry inputs;
    inputs.Append(factory->CreateLine({0, 0, 0}, {1, 0, 0}));
    inputs.Append(factory->CreatePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}));
    KelTopOperator* op = KelTestMakeCubeOperator(factory, KelTopData(), freezeMode, inputs);
    EXPECT_EQ(op->Run(), 0);
    // The record is copied out on return, so it does not depend on the operator or the factory,
    // which both go here.
    delete op;
    factory->Release();
    // Holds only if the list was empty on entry: a caller that has recorded before must clear the
    // records first.
    EXPECT_EQ(KelGevReplayRecord::GetRecords().size(), 1u);
    return KelGevReplayRecord::GetRecords().back();
  }
};

TEST_F(KelGevReplay, ALineLengthRecordedReplaysAndValidates) {
  LineModel model;
  KelTestLineLength op(model.factory, model.line);
  // Set after the operator was made but before it runs, and still expected in the record.
  KelGevReplayRecord::SetPrefixeName("_MFA12");
  EXPECT_EQ(op.Run(), 0);
  EXPECT_NEAR(op.GetLength(), 5.0, 1e-12);
  ASSERT_EQ(KelGevReplayRecord::GetRecords().size(), 1u);
  const KelGevReplayRecord record = KelGevReplayRecord::GetRecords().front();
  EXPECT_EQ(record.operatorId, "KelTestLineLength");
  EXPECT_EQ(record.prefixName, "_MFA12");
  EXPECT_EQ(record.runtimeLevel, 1);
  EXPECT_EQ(record.streamVersion, 1);
  EXPECT_FALSE(record.input.empty());
  EXPECT_FALSE(record.output.empty());

  std::string text;
  EXPECT_TRUE(KelGevReplayTool::Replay(record, text)) << text;
  // The replay itself is not recorded.
  EXPECT_EQ(KelGevReplayRecord::GetRecords().size(), 1u);
  EXPECT_TRUE(KelGevReplayRecord::IsRecordMode());

  // A recorded output that differs is a failed verdict with its difference written.
  KelGevReplayRecord other = record;
  // Builds a reference output by hand with the field name the operator uses but the length 4 in
  // place of 5, so the replay itself succeeds and only the comparison fails.
  KelGevStream output;
  output.GetMathStreamImpl()->WriteDouble("Length", 4.0);
  other.output = output.GetBytes();
  text.clear();
  EXPECT_FALSE(KelGevReplayTool::Replay(other, text));
  EXPECT_NE(text.find("Length : reference 4"), std::string::npos) << text;
}

TEST_F(KelGevReplay, ACubeRecordedThroughTheHostsPartsReplaysAndValidates) {
  // The counter is static and may hold calls from earlier cases, so it is set to zero to count
  // this recording alone.
  KelTestCubeExtension::requireCalls = 0;
  const KelGevReplayRecord record = RecordCube();
  EXPECT_EQ(KelTestCubeExtension::requireCalls, 1);
  EXPECT_FALSE(KelTestCubeExtension::lastRunInReplay);
  EXPECT_EQ(KelTestCubeExtension::lastRunInputs, 2);
  EXPECT_EQ(record.operatorId, "KelTestCube");
  EXPECT_EQ(record.streamVersion, 2);
  std::string text;
  EXPECT_TRUE(KelGevReplayTool::Replay(record, text)) << text;
  // The loader's factory led the run to its replay, and held the inputs rebuilt.
  EXPECT_TRUE(KelTestCubeExtension::lastRunInReplay);
  EXPECT_EQ(KelTestCubeExtension::lastRunInputs, 2);

  // A recorded result of other counts fails on each of them.
  KelGevStream output;
  KelMathStreamImpl& impl = *output.GetMathStreamImpl();
  impl.WriteBoolean("HasResultBody", 1);
  // A cube has 6 faces, 12 edges and 8 vertices. The 5 and the 9 are the two wrong counts and must
  // both be reported, which shows that the comparison goes on after its first difference; the 12
  // is right and must not appear. Values and labels are paired by index and written in stream
  // order.
  const int counts[] = {1, 1, 5, 6, 12, 9, 0};
  const char* labels[] = {"NbLumps", "NbShells", "NbFaces", "NbLoops", "NbEdges", "NbVertices", "CheckVerdict"};
  for (int i = 0; i < 7; ++i) impl.WriteLong(labels[i], counts[i]);
  KelGevReplayRecord other = record;
  other.output = output.GetBytes();
  text.clear();
  EXPECT_FALSE(KelGevReplayTool::Replay(other, text));
  EXPECT_NE(text.find("NbFaces : reference 5, replayed 6"), std::string::npos) << text;
  EXPECT_NE(text.find("NbVertices : reference 9, replayed 8"), std::string::npos) << text;
  EXPECT_EQ(text.find("NbEdges :"), std::string::npos) << text;
}

TEST_F(KelGevReplay, RecordingNeverChangesTheRun) {
  LineModel model;
  // SetUp turned recording on; the reference run needs it off.
  KelGevReplayRecord::SetRecordMode(false);
  KelTestLineLength plain(model.factory, model.line);
  const int plainStatus = plain.Run();
  EXPECT_TRUE(KelGevReplayRecord::GetRecords().empty());
  KelGevReplayRecord::SetRecordMode(true);
  KelTestLineLength recorded(model.factory, model.line);
  EXPECT_EQ(recorded.Run(), plainStatus);
  // Compared exactly, without a tolerance, because recording must not alter even the last bit of
  // the result.
  EXPECT_EQ(recorded.GetLength(), plain.GetLength());
  EXPECT_EQ(KelGevReplayRecord::GetRecords().size(), 1u);
}

// The host's input part cannot write a cartesian point: the record is dropped with its error,
// and the operator runs as it would have.
TEST_F(KelGevReplay, AnInputTheStreamsCannotWriteDropsTheRecordAndTheRunGoesOn) {
  KelGeoFactory* factory = new KelGeoFactory(1e-3);
  KelListPtrKelGeometry inputs;
  inputs.Append(factory->CreateCartesianPoint({0, 0, 1}));
  KelTopOperator* op = KelTestMakeCubeOperator(factory, KelTopData(), 0, inputs);
  EXPECT_EQ(op->Run(), 0);
  // The body is checked too, so that a run cut short by the failed recording could not pass on its
  // status alone.
  ASSERT_NE(op->GetResult(), nullptr);
  EXPECT_EQ(op->GetResult()->Check(), 0);
  EXPECT_TRUE(KelGevReplayRecord::GetRecords().empty());
  const KelError* dropped = KelGevReplayRecord::GetLastDroppedError();
  ASSERT_NE(dropped, nullptr);
  EXPECT_NE(std::string(dropped->GetText()).find("cartesian point"), std::string::npos) << dropped->ClassName() << " " << dropped->GetMsgId() << " " << dropped->GetText();
  delete op;
  factory->Release();
}

TEST_F(KelGevReplay, RefusesAnOperatorTheFactoryDoesNotListBeforeLookingForItsLibrary) {
  LineModel model;
  KelTestLineLength op(model.factory, model.line);
  op.Run();
  KelGevReplayRecord record = KelGevReplayRecord::GetRecords().front();
  record.operatorId = "KelPositionLoop";
  // Both counters are read before the replay and compared after it: unchanged values show that the
  // refusal came before the factory was asked for a library and before a lookup was made.
  const int libraryCalls = KelTestStreamFactory::libraryCalls;
  const int lookups = KelTestLookupCalls();
  std::string text;
  EXPECT_FALSE(KelGevReplayTool::Replay(record, text));
  EXPECT_NE(text.find("ReplayOperatorNotListed"), std::string::npos) << text;
  EXPECT_EQ(KelTestStreamFactory::libraryCalls, libraryCalls);
  EXPECT_EQ(KelTestLookupCalls(), lookups);
}

TEST_F(KelGevReplay, RefusesALibraryOtherThanTheModule) {
  LineModel model;
  KelTestLineLength op(model.factory, model.line);
  op.Run();
  const int lookups = KelTestLookupCalls();
  // The names include one that begins with the accepted name and a path that ends in it, so a
  // match on a part of the name would be caught.
  for (const char* library : {"KelWendX", "", "../libKelM2Tuv.so.1", "/tmp/KelWend"}) {
    KelTestStreamFactory::library = library;
    std::string text;
    EXPECT_FALSE(KelGevReplayTool::Replay(KelGevReplayRecord::GetRecords().front(), text));
    EXPECT_NE(text.find("ReplayUnknownLibrary"), std::string::npos) << library << ": " << text;
  }
  // The name is static, so the accepted one is put back for the cases that run later in this
  // process.
  KelTestStreamFactory::library = "KelWend";
  EXPECT_EQ(KelTestLookupCalls(), lookups);
}

// Gives the bytes of a field written alone, whose count tells how much room the field takes in a
// record. The plain function pointer accepts lambdas without captures only.
std::vector<unsigned char> FieldOf(void (*write)(KelMathStreamImpl&)) {
  KelGevStream stream;
  write(*stream.GetMathStreamImpl());
  return stream.GetBytes();
}

// A record is outside input: cut anywhere in the host's input part, or with values the host
// refuses, the replay fails with the stream error and everything it made goes.
TEST_F(KelGevReplay, ABrokenInputPartFailsWithAStreamError) {
  const KelGevReplayRecord record = RecordCube();
  // Tries every proper prefix, from no bytes to all but the last; the full size is left out
  // because that input is valid.
  for (std::size_t size = 0; size < record.input.size(); ++size) {
    KelGevReplayRecord cut = record;
    cut.input.resize(size);
    std::string text;
    EXPECT_FALSE(KelGevReplayTool::Replay(cut, text)) << size;
    EXPECT_NE(text.find("KelGevStreamCatalogError"), std::string::npos) << size << ": " << text;
  }

  const std::vector<unsigned char> resolution =
      FieldOf([](KelMathStreamImpl& s) { s.WriteDouble("KelGeoOperatorResolution", 1e-3); });
  // The splice below replaces as many leading bytes as this field has, so the input must really
  // begin with it.
  ASSERT_TRUE(std::equal(resolution.begin(), resolution.end(), record.input.begin()));
  for (double value : {std::nan(""), -1e-3, 0.0, HUGE_VAL}) {
    KelGevStream field;
    field.GetMathStreamImpl()->WriteDouble("KelGeoOperatorResolution", value);
    KelGevReplayRecord broken = record;
    // The new resolution field is followed by the untouched rest of the recorded input, so the
    // resolution is the one value that differs.
    broken.input = field.GetBytes();
    broken.input.insert(broken.input.end(), record.input.begin() + static_cast<long>(resolution.size()),
                        record.input.end());
    std::string text;
    EXPECT_FALSE(KelGevReplayTool::Replay(broken, text));
    EXPECT_NE(text.find("KelGevStreamCatalogError StreamBadValue"), std::string::npos) << value << ": " << text;
    EXPECT_NE(text.find("KelGeoOperatorResolution"), std::string::npos) << text;
  }
}

// A replay that fails after the load, in the run or in reading the recorded output, ends with
// the error and deletes what the loader made.
TEST_F(KelGevReplay, AFailureAfterTheLoadEndsTheReplayWithItsError) {
  const KelGevReplayRecord record = RecordCube();
  // Armed after the recording, so the recorded run is good and the fault strikes the run inside
  // the replay.
  KelGeoOpInjectFault(KelTestCubeExtension::OperatorId, KelGeoOpFault::ThrowOnRun);
  std::string text;
  EXPECT_FALSE(KelGevReplayTool::Replay(record, text));
  EXPECT_NE(text.find("injected failure of the operator KelTestCube"), std::string::npos) << text;
  // Here the input stays whole, so each replay loads and runs, and fails on the shortened
  // reference output.
  for (std::size_t size = 0; size < record.output.size(); ++size) {
    KelGevReplayRecord cut = record;
    cut.output.resize(size);
    text.clear();
    EXPECT_FALSE(KelGevReplayTool::Replay(cut, text));
    EXPECT_NE(text.find("KelGevStreamCatalogError"), std::string::npos) << size << ": " << text;
  }
}

// The record's bytes need nothing of the recording process: another process replays them
// from a file.
constexpr const char* ReplayFileVariable = "KEL_TEST_REPLAY_FILE";

// Writes the byte count in the machine's own size and byte order, then the bytes. The reader is
// the same executable on the same machine, so both sides agree on the layout.
void WriteBytes(std::ofstream& file, const std::vector<unsigned char>& bytes) {
  const std::size_t size = bytes.size();
  file.write(reinterpret_cast<const char*>(&size), sizeof size);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
}

std::vector<unsigned char> ReadBytes(std::ifstream& file) {
  std::size_t size = 0;
  file.read(reinterpret_cast<char*>(&size), sizeof size);
  // A failed read of the count, or a count above 1 MiB (1,048,576), gives an empty vector before
  // anything of that size is allocated; the child then stops on its check for an empty input.
  if (!file || size > (1u << 20)) return {};
  std::vector<unsigned char> bytes(size);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return bytes;
}

TEST_F(KelGevReplay, AnotherProcessReplaysTheRecordFromAFile) {
  for (const bool cube : {false, true}) {
    // The line pass leaves a record behind, and RecordCube expects to find only its own.
    KelGevReplayRecord::ClearRecords();
    KelGevReplayRecord record;
    if (cube) {
      record = RecordCube();
    } else {
      LineModel model;
      KelTestLineLength op(model.factory, model.line);
      op.Run();
      record = KelGevReplayRecord::GetRecords().front();
    }
    const std::string path = KelTestWorkFolder() + "/KelGevReplayRecord" + (cube ? "Cube" : "Line") + ".bin";
    {
      // The inner block closes the file, and so flushes it, before the child is started.
      std::ofstream file(path, std::ios::binary);
      // The id is a text line that the child reads with getline, so it must hold no newline; the
      // binary parts follow directly.
      file << record.operatorId << '\n';
      WriteBytes(file, record.input);
      WriteBytes(file, record.output);
    }
    std::string self(4096, '\0');
    // readlink returns the length and adds no terminating zero, hence the resize below.
    const ssize_t length = readlink("/proc/self/exe", &self[0], self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<std::size_t>(length));
    // Limits the child to the one case that reads the file; without the filter it would run this
    // case again and start children of its own.
    std::string filter = "--gtest_filter=KelGevReplayChild.ReplaysTheRecordOfItsFile";
    std::string variable = std::string(ReplayFileVariable) + "=" + path;
    // posix_spawn needs both arrays to end in a null pointer. They point into the strings above,
    // which must stay alive and unchanged until the call has returned.
    std::vector<char*> argv = {&self[0], &filter[0], nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(&variable[0]);
    env.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this comes first. The test program
    // exits with 0 when no case failed.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << record.operatorId;
    std::remove(path.c_str());
  }
}

// Run by the case above in a process of its own; passes over otherwise.
TEST(KelGevReplayChild, ReplaysTheRecordOfItsFile) {
  const char* path = std::getenv(ReplayFileVariable);
  if (!path) GTEST_SKIP() << "run by KelGevReplay.AnotherProcessReplaysTheRecordFromAFile";
  // This case has no fixture, so it makes the registration that SetUp makes for the others.
  KelRegisterTestReplay();
  std::ifstream file(path, std::ios::binary);
  // Only the id, the input and the output travel in the file; the other fields keep their initial
  // values, and the replay must do without them.
  KelGevReplayRecord record;
  std::getline(file, record.operatorId);
  record.input = ReadBytes(file);
  record.output = ReadBytes(file);
  ASSERT_FALSE(record.input.empty());
  std::string text;
  EXPECT_TRUE(KelGevReplayTool::Replay(record, text)) << text;
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "KelBody.h"
#include "KelCatalogueModel.h"
#include "KelClosedCylinderModel.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "GevTkCompatCtx.h"
#include "KelError.h"
#include "KelListPtrs.h"
#include "KelMMMObjects.h"
#include "KelRawCollVal.h"
#include "KelTestCaseName.h"
#include "KelUnicodeString.h"
#include "KelGeoFactory.h"
#include "KelGevReplayRecord.h"
#include "KelGevReplayTool.h"
#include "KelMathStreamImpl.h"
#include "KelM2TuvChildRun.h"
#include "KelExtTopMEngineOperator.h"
#include "KelGMErrorInfo.h"
#include "KelGevOutput.h"
#include "KelGevStream.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvStreamFactory.h"
#include "KelModelCatalogue.h"
#include "KelRef.h"
#include "KelSoftwareConfiguration.h"
#include "KelTopData.h"
#include "KelPlateWithHoleModel.h"
#include "KelTopCheckJournal.h"
#include "KelTestWorkFolder.h"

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

  // The engine's own records: the faces record their loop positions on the way.
  static std::vector<KelGevReplayRecord> EngineRecords() {
    std::vector<KelGevReplayRecord> records;
    for (const KelGevReplayRecord& r : KelGevReplayRecord::GetRecords())
      if (r.operatorId == "KelM2TuvEngineOperator") records.push_back(r);
    return records;
  }
  // One recorded transfer of the object; the record kept.
  static KelGevReplayRecord Record(KelMMMEngine& engine, KelMMMObject* object, KelBody** made = nullptr) {
    const std::size_t before = EngineRecords().size();
    KelBody* result = nullptr;
    EXPECT_TRUE(engine.MakeTransfer(object, result)) << (engine.GetLastError() ? std::string(engine.GetLastError()->GetMsgId()) + " " + engine.GetLastError()->GetText() : "");
    EXPECT_EQ(KelGevReplayRecord::GetLastDroppedError(), nullptr);
    const std::vector<KelGevReplayRecord> records = EngineRecords();
    EXPECT_EQ(records.size(), before + 1);
    if (made) *made = result;
    return records.empty() ? KelGevReplayRecord() : records.back();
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

// The three models of the round trips: the cube with its geometry, the same with one face
// left without a surface, and the cube on an engine of other settings and modes; and the cube
// with two faces without surface, for two unsuccessful objects.
enum class Model { Cube, FaceWithoutSurface, Settings, TwoFacesWithoutSurface };

struct RecordedModel {
  Factory factory;
  KelCubeModel cube{factory.factory};
  KelCubeGeometry geometry{cube, factory.factory};

  explicit RecordedModel(Model model) {
    if (model == Model::FaceWithoutSurface || model == Model::TwoFacesWithoutSurface) geometry.surfaces[3].reset();
    if (model == Model::TwoFacesWithoutSurface) geometry.surfaces[1].reset();
    if (model != Model::Settings) return;
    KelMMMEngine& engine = *cube.engine;
    EXPECT_TRUE(engine.SetSegmentation(0));
    EXPECT_TRUE(engine.SetMaxGapRemoval(0.5));
    EXPECT_TRUE(engine.SetDeformation(0.1));
    EXPECT_TRUE(engine.SetExoticTopologyManagement(1));
    EXPECT_TRUE(engine.SetMode("CheckWiresInternalGap"));
    EXPECT_TRUE(engine.SetMode("KelM2TuvDXSplitSurf"));
  }
};

// The fields of a stream, found by reading each as whatever kind it holds: where each
// begins, and its label.
struct Field {
  std::size_t start, end;
  std::string label;
};

std::vector<Field> FieldsOf(const std::vector<unsigned char>& bytes) {
  KelMathStreamImpl impl(bytes);
  std::vector<Field> fields;
  while (!impl.AtEnd()) {
    const std::size_t start = bytes.size() - impl.GetBytesLeft();
    bool read = false;
    for (int kind = 0; kind < 7 && !read; ++kind) {
      KelError* error = GevTkCompatCtx([&] {
        unsigned char b;
        short s;
        int l;
        std::uint64_t u;
        double d;
        KelUnicodeString t;
        KelRawCollVal<unsigned int> tags;
        switch (kind) {
          case 0: impl.ReadBoolean("", b); break;
          case 1: impl.ReadShort("", s); break;
          case 2: impl.ReadLong("", l); break;
          case 3: impl.ReadULONG64("", u); break;
          case 4: impl.ReadDouble("", d); break;
          case 5: impl.ReadUnicode("", t); break;
          default: impl.ReadTags("", tags); break;
        }
      });
      if (error) {
        error->Flush();
        continue;
      }
      read = true;
      fields.push_back({start, bytes.size() - impl.GetBytesLeft(), impl.GetLastReadLabel()});
    }
    if (!read) {
      ADD_FAILURE() << "a field of no kind at " << start;
      break;
    }
  }
  return fields;
}

const Field& FieldLabelled(const std::vector<Field>& fields, const std::string& label, int occurrence = 1) {
  for (const Field& field : fields)
    if (field.label == label && --occurrence == 0) return field;
  ADD_FAILURE() << "no field " << label;
  return fields.front();
}

void PatchLong(std::vector<unsigned char>& bytes, const Field& field, int value) {
  std::memcpy(&bytes[field.end - 4], &value, 4);  // little-endian, as the stream writes
}

void PatchDouble(std::vector<unsigned char>& bytes, const Field& field, double value) {
  std::memcpy(&bytes[field.end - 8], &value, 8);
}

bool Replay(const KelGevReplayRecord& record, std::string& text) { return KelGevReplayTool::Replay(record, text); }

int Occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

constexpr const char* ReplayFileVariable = "KEL_ENGINE_REPLAY_FILE";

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

// A replay rebuilds the engine and the tree from the kept bytes, with a new stream factory,
// runs the transfer again and validates its output against the recorded one: the same body
// or none with the same counts and check verdict, the same unsuccessful objects in the same
// order, with the same ids, keys, types and names and errors that map.
std::string ModelName(const ::testing::TestParamInfo<Model>& info) {
  static const char* const names[] = {"Cube", "FaceWithoutSurface", "Settings"};
  return names[static_cast<int>(info.param)];
}

class KelM2TuvEngineRoundTrip : public KelM2TuvEngineReplay, public ::testing::WithParamInterface<Model> {};

TEST_P(KelM2TuvEngineRoundTrip, TheReplayValidatesAgainstTheRecord) {
  if (InParent()) return;
  RecordedModel model(GetParam());
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  std::string text;
  EXPECT_TRUE(Replay(record, text)) << text;
  EXPECT_NE(text.find("IsOKBody : TRUE \n"), std::string::npos) << text;
  EXPECT_NE(text.find("IsOKUnsuccessfullObjects : TRUE \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("FALSE"), std::string::npos) << text;
  // Each unsuccessful object was compared, whole: the faces of the face without surface; the
  // whole cube migrates.
  const int ranks = Occurrences(text, "UnsuccessfullObject [");
  if (GetParam() == Model::FaceWithoutSurface)
    EXPECT_GT(ranks, 0) << text;
  else
    EXPECT_EQ(ranks, 0) << text;
  for (const char* line : {"Matched Id : TRUE ", "Matched Key : TRUE ", "Matched Type : TRUE ",
                           "Matched Object Name : TRUE ", "Matched Error (KelGMErrorInfo) : TRUE "})
    EXPECT_EQ(Occurrences(text, line), ranks) << line;
}

INSTANTIATE_TEST_SUITE_P(Models, KelM2TuvEngineRoundTrip,
                         ::testing::Values(Model::Cube, Model::FaceWithoutSurface, Model::Settings), ModelName);

// Models whose edges close on their vertices: the closed cylinder, its seam as two edges or
// as one used twice, and the plate with its round hole. The replay migrates them as the
// record did only when the edges' vertices come back with them.
enum class CurvedModel { CylinderTwoSeamEdges, CylinderSeamUsedTwice, PlateWithHole };

std::string CurvedModelName(const ::testing::TestParamInfo<CurvedModel>& info) {
  static const char* const names[] = {"CylinderTwoSeamEdges", "CylinderSeamUsedTwice", "PlateWithHole"};
  return names[static_cast<int>(info.param)];
}

class KelM2TuvCurvedRoundTrip : public KelM2TuvEngineReplay, public ::testing::WithParamInterface<CurvedModel> {};

TEST_P(KelM2TuvCurvedRoundTrip, TheReplayValidatesAgainstTheRecord) {
  if (InParent()) return;
  Factory factory;
  std::unique_ptr<KelClosedCylinderModel> cylinder;
  std::unique_ptr<KelPlateWithHoleModel> plate;
  KelMMMEngine* engine = nullptr;
  KelMMMObject* top = nullptr;
  if (GetParam() == CurvedModel::PlateWithHole) {
    plate = std::make_unique<KelPlateWithHoleModel>(factory.factory);
    ASSERT_TRUE(plate->built);
    engine = plate->engine.get();
    top = plate->shell.get();
  } else {
    cylinder = std::make_unique<KelClosedCylinderModel>(
        factory.factory, 1.0e-3, 1.0e-2,
        GetParam() == CurvedModel::CylinderTwoSeamEdges ? KelClosedCylinderModel::TwoSeamEdges
                                                        : KelClosedCylinderModel::SeamUsedTwice);
    ASSERT_TRUE(cylinder->built);
    engine = cylinder->engine.get();
    top = cylinder->body.get();
  }
  KelBody* made = nullptr;
  const KelGevReplayRecord record = Record(*engine, top, &made);
  ASSERT_NE(made, nullptr);
  std::string text;
  EXPECT_TRUE(Replay(record, text)) << text;
  // The record made a body, and so did the replay: the same counts and check verdict.
  EXPECT_NE(text.find("IsOKBody : TRUE \n"), std::string::npos) << text;
  EXPECT_NE(text.find("IsOKUnsuccessfullObjects : TRUE \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("FALSE"), std::string::npos) << text;
  EXPECT_EQ(text.find("HasResultBody"), std::string::npos) << text;
  EXPECT_EQ(Occurrences(text, "UnsuccessfullObject ["), 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Models, KelM2TuvCurvedRoundTrip,
                         ::testing::Values(CurvedModel::CylinderTwoSeamEdges, CurvedModel::CylinderSeamUsedTwice,
                                           CurvedModel::PlateWithHole),
                         CurvedModelName);

// Every model of the catalogue, as a translator hands it: the record makes the body its
// outcome states, or none, and the replay, from the kept bytes alone, migrates it the same way
// (the same body or none, the same unsuccessful objects with errors that map).
class KelM2TuvCatalogueRoundTrip : public KelM2TuvEngineReplay,
                                   public ::testing::WithParamInterface<KelCatalogueEntry> {};

TEST_P(KelM2TuvCatalogueRoundTrip, TheReplayValidatesAgainstTheRecord) {
  if (InParent()) return;
  KelRef<KelGeoFactory> factory = KelRef<KelGeoFactory>::Adopt(new KelGeoFactory(KelModelResolution));
  KelRef<KelSoftwareConfiguration> configuration =
      KelRef<KelSoftwareConfiguration>::Adopt(new KelSoftwareConfiguration());
  KelTopData topData{configuration.Get()};
  KelCatalogueModel model{factory.Get(), KelModelResolution, KelModelConfusion, &topData};
  KelError* built = GevTkCompatCtx([&] { GetParam().build(model); });
  ASSERT_EQ(built, nullptr) << built->GetText();
  ASSERT_TRUE(model.IsBuilt());
  KelBody* made = nullptr;
  const KelGevReplayRecord record = Record(model.GetEngine(), model.GetRoot(), &made);
  const KelCatalogueModel::Outcome& outcome = model.GetOutcome();
  if (outcome.pending.empty()) {
    EXPECT_EQ(made != nullptr, outcome.faces != 0) << outcome.faces;
  }
  std::string text;
  EXPECT_TRUE(Replay(record, text)) << text;
  EXPECT_NE(text.find("IsOKBody : TRUE \n"), std::string::npos) << text;
  EXPECT_NE(text.find("IsOKUnsuccessfullObjects : TRUE \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("FALSE"), std::string::npos) << text;
  const int ranks = Occurrences(text, "UnsuccessfullObject [");
  EXPECT_EQ(Occurrences(text, "Matched Error (KelGMErrorInfo) : TRUE "), ranks) << text;
  model.GetEngine().LeastTransferDone();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, KelM2TuvCatalogueRoundTrip, ::testing::ValuesIn(KelModelCatalogue()),
                         KelTestCaseName<KelCatalogueEntry>);

// The stream needs nothing of the recording process.
TEST_F(KelM2TuvEngineReplay, AnotherProcessReplaysTheRecordFromAFile) {
  if (InParent()) return;
  RecordedModel model(Model::Cube);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  const std::string path = KelTestWorkFolder() + "/engine_replay_record.bin";
  {
    std::ofstream file(path, std::ios::binary);
    const std::uint64_t sizes[] = {record.input.size(), record.output.size()};
    file.write(reinterpret_cast<const char*>(&sizes[0]), 8);
    file.write(reinterpret_cast<const char*>(record.input.data()), static_cast<std::streamsize>(sizes[0]));
    file.write(reinterpret_cast<const char*>(&sizes[1]), 8);
    file.write(reinterpret_cast<const char*>(record.output.data()), static_cast<std::streamsize>(sizes[1]));
  }
  const std::string command = std::string(ReplayFileVariable) + "=" + path + " '" +
                              ::testing::internal::GetArgvs()[0] +
                              "' --gtest_filter=KelM2TuvEngineReplayFile.ReplaysTheRecordOfItsFile > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::remove(path.c_str());
}

// Run by the case above in a process of its own; passes over otherwise.
TEST(KelM2TuvEngineReplayFile, ReplaysTheRecordOfItsFile) {
  const char* path = std::getenv(ReplayFileVariable);
  if (!path) GTEST_SKIP() << "run by KelM2TuvEngineReplay.AnotherProcessReplaysTheRecordFromAFile";
  std::ifstream file(path, std::ios::binary);
  KelGevReplayRecord record;
  record.operatorId = "KelM2TuvEngineOperator";
  for (std::vector<unsigned char>* bytes : {&record.input, &record.output}) {
    std::uint64_t size = 0;
    file.read(reinterpret_cast<char*>(&size), 8);
    ASSERT_LT(size, std::uint64_t{1} << 30);
    bytes->resize(size);
    file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
  }
  ASSERT_TRUE(file.good());
  std::string text;
  EXPECT_TRUE(Replay(record, text)) << text;
  EXPECT_NE(text.find("IsOKUnsuccessfullObjects : TRUE "), std::string::npos) << text;
}

// A record is outside input: every cut and every bad value ends in a failed replay with the
// stream error's text, and leaves nothing behind.
TEST_F(KelM2TuvEngineReplay, CutAndCorruptedRecordsFailWithAStreamError) {
  if (InParent()) return;
  RecordedModel model(Model::TwoFacesWithoutSurface);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  auto failsWithAStreamError = [](const KelGevReplayRecord& broken, const std::string& what) {
    SCOPED_TRACE(what);
    std::string text;
    EXPECT_FALSE(Replay(broken, text));
    EXPECT_NE(text.find("KelGevStreamCatalogError"), std::string::npos) << text;
  };
  const std::vector<Field> inputFields = FieldsOf(record.input);
  ASSERT_GT(inputFields.size(), 20u);
  for (const Field& field : inputFields) {
    KelGevReplayRecord cut = record;
    cut.input.resize(field.start);
    failsWithAStreamError(cut, "input cut before " + field.label + " at " + std::to_string(field.start));
  }
  KelGevReplayRecord modes = record;
  PatchLong(modes.input, FieldLabelled(inputFields, "Size of listModes"), std::numeric_limits<int>::max());
  failsWithAStreamError(modes, "Size of listModes 2147483647");
  KelGevReplayRecord confusion = record;
  PatchDouble(confusion.input, FieldLabelled(inputFields, "Confusion"), std::nan(""));
  failsWithAStreamError(confusion, "Confusion NaN");
  const std::vector<Field> outputFields = FieldsOf(record.output);
  // The field before the second object's mark is the last of its error info.
  const Field& second = FieldLabelled(outputFields, "UnsuccessfullObject streamed", 2);
  std::size_t lastOfInfo = 0;
  for (std::size_t i = 0; i < outputFields.size(); ++i)
    if (outputFields[i].start == second.start) lastOfInfo = i - 1;
  KelGevReplayRecord output = record;
  output.output.resize(outputFields[lastOfInfo].start + 3);
  failsWithAStreamError(output, "output cut inside the second error info");
}

// Ids read from a record raise the engine's id counter: one below 0 or at the top of the
// range is refused as it is read, and one just below the top leaves the counter nowhere to go,
// which the next object finds as an error; every replay ends in an answer, none in an
// overflow.
TEST_F(KelM2TuvEngineReplay, RecordedIdsOutOfTheirRangeEndTheReplay) {
  if (InParent()) return;
  RecordedModel model(Model::Cube);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  const std::vector<Field> fields = FieldsOf(record.input);
  struct Case {
    const char* label;
    int value;
    bool refusedAsRead;
  };
  const Case cases[] = {{"Vertex ID", std::numeric_limits<int>::max(), true},
                        {"Vertex ID", -1, true},
                        {"Object ID", std::numeric_limits<int>::max(), true},
                        {"Object ID", -1, true},
                        {"Object ID", std::numeric_limits<int>::max() - 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.value));
    KelGevReplayRecord broken = record;
    PatchLong(broken.input, FieldLabelled(fields, c.label), c.value);
    std::string text;
    EXPECT_FALSE(Replay(broken, text));
    EXPECT_NE(text.find("KelGevStreamCatalogError"), std::string::npos) << text;
    const std::string refusal = "an object id " + std::to_string(c.value) + " that cannot be given back reading \"" + c.label;
    EXPECT_EQ(text.find(refusal) != std::string::npos, c.refusedAsRead) << text;
  }
}

// Cut and corrupted records of the cube chosen by a seeded generator: a cut inside a field, a
// field's last four bytes replaced by a value at the edge of a range, or one byte turned.
// Whatever the bytes, the replay ends and answers; a refusal says why.
TEST_F(KelM2TuvEngineReplay, SeededCutsAndCorruptionsEndInAnAnswer) {
  if (InParent()) return;
  RecordedModel model(Model::Cube);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  const std::vector<Field> fields = FieldsOf(record.input);
  ASSERT_GT(fields.size(), 100u);
  const int edges[] = {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, -1,
                       std::numeric_limits<int>::min(), 0, 1 << 30};
  std::mt19937 random(72);
  int refused = 0;
  for (int n = 0; n < 200; ++n) {
    const Field& field = fields[random() % fields.size()];
    KelGevReplayRecord broken = record;
    std::string what = field.label + " at " + std::to_string(field.start) + ": ";
    switch (random() % 3) {
      case 0: {
        const std::size_t at = field.start + random() % (field.end - field.start);
        broken.input.resize(at);
        what += "cut at " + std::to_string(at);
        break;
      }
      case 1: {
        if (field.end - field.start < 4) continue;
        const int value = edges[random() % (sizeof edges / sizeof edges[0])];
        PatchLong(broken.input, field, value);
        what += "set to " + std::to_string(value);
        break;
      }
      default: {
        const std::size_t at = field.start + random() % (field.end - field.start);
        broken.input[at] ^= static_cast<unsigned char>(1 + random() % 255);
        what += "byte " + std::to_string(at) + " turned";
        break;
      }
    }
    SCOPED_TRACE(what);
    std::string text;
    if (Replay(broken, text)) continue;
    ++refused;
    EXPECT_FALSE(text.empty());
  }
  // Most damage is seen: a generator that missed it all would prove nothing.
  EXPECT_GT(refused, 60);
}

// A replay step by step, as the replay tool runs it, with its output read as reference; the
// operator, the reference journal and the replay's object go in the tool's order.
struct ReplayedRun {
  std::unique_ptr<KelM2TuvStreamFactory> replay{KelM2TuvStreamFactory::Create()};
  KelGeoOperator* op = nullptr;
  KelTopCheckJournal* journal = nullptr;

  ReplayedRun(const std::vector<unsigned char>& input, const std::vector<unsigned char>& output) {
    KelGevStream in(input);
    in.GetMathStreamImpl()->SetReplay(replay.get());
    op = KelLoadKelM2TuvEngineOperator(in);
    EXPECT_NE(op, nullptr);
    if (!op) return;
    const bool recording = KelGevReplayRecord::IsRecordMode();
    KelGevReplayRecord::SetRecordMode(false);
    op->Run();
    KelGevReplayRecord::SetRecordMode(recording);
    KelGevStream recorded(output);
    recorded.GetMathStreamImpl()->SetReplay(replay.get());
    journal = Operator()->ReadTopOutputExt(recorded);
  }
  ~ReplayedRun() {
    delete op;
    if (journal) journal->Release();
  }
  KelM2TuvEngine* Engine() const { return dynamic_cast<KelM2TuvEngine*>(op); }
  KelExtTopMEngineOperator* Operator() const {
    return dynamic_cast<KelExtTopMEngineOperator*>(op->GetExtension());
  }
  bool Validate(std::string& text) const {
    KelGevOutput output;
    const bool verdict = Operator()->ValidateTopOutputExt(journal, output) != 0;
    text = output.GetText();
    return verdict;
  }
  // The replayed transfer's own errors, which the engine holds.
  KelListPtrKelError& Errors() const {
    KelListPtrKelError* errors = nullptr;
    Engine()->GetUnsuccessfullObjectsLocal(errors);
    EXPECT_NE(errors, nullptr);
    return *errors;
  }
  // The replayed transfer's failures taken out of the engine and given back in their order,
  // the first one's error replaced by what `first` makes of it (null leaves that failure out).
  void RewriteFirstFailure(const std::function<KelError*(KelError*)>& first) const {
    KelM2TuvObjects objects;
    KelListPtrKelError errors;
    Engine()->TakeUnsuccessfullObjects(objects, errors);
    for (int i = 1; i <= objects.Size(); ++i) {
      KelError* error = i == 1 ? first(errors[i]) : errors[i];
      if (i == 1 && !error) continue;
      Engine()->AddUnsuccessfullObject(static_cast<KelM2TuvMigrObject*>(objects[i]), error);
    }
  }
};

// The dumps of the replay tool: the replayed output and the reference, object by object.
TEST_F(KelM2TuvEngineReplay, TheOutputAndTheReferenceDumpTheirObjects) {
  if (InParent()) return;
  RecordedModel model(Model::FaceWithoutSurface);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  ReplayedRun run(record.input, record.output);
  const int count = run.Errors().Size();
  ASSERT_GT(count, 0);
  KelGevOutput output, reference;
  run.Operator()->DumpOutputExt(output);
  run.Operator()->DumpTopOutputExt(run.journal, reference);
  EXPECT_NE(output.GetText().find("\nUnsuccessfully transfered objects : " + std::to_string(count) + "\n"),
            std::string::npos)
      << output.GetText();
  EXPECT_NE(reference.GetText().find("Unsuccessfully transfered objects as reference :  " + std::to_string(count) + "\n"),
            std::string::npos)
      << reference.GetText();
  for (const KelGevOutput* dump : {&output, &reference}) {
    EXPECT_EQ(Occurrences(dump->GetText(), "UnsuccessfullObject ["), count) << dump->GetText();
    EXPECT_EQ(Occurrences(dump->GetText(), "Type : MFA\n"), count) << dump->GetText();
  }
  EXPECT_EQ(reference.GetText().find("Error during dump KelGMErrorInfo"), std::string::npos);
}

TEST_F(KelM2TuvEngineReplay, AnotherNumberOfErrorsValidatesFalseWithoutComparingRanks) {
  if (InParent()) return;
  RecordedModel model(Model::FaceWithoutSurface);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  ReplayedRun run(record.input, record.output);
  ASSERT_NE(run.journal, nullptr);
  ASSERT_GT(run.Errors().Size(), 0);
  run.RewriteFirstFailure([](KelError* error) {
    error->Flush();
    return nullptr;
  });
  std::string text;
  EXPECT_FALSE(run.Validate(text));
  EXPECT_NE(text.find("IsOKUnsuccessfullObjects : FALSE \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("UnsuccessfullObject ["), std::string::npos) << text;
}

TEST_F(KelM2TuvEngineReplay, AChangedErrorKeyDoesNotMatch) {
  if (InParent()) return;
  RecordedModel model(Model::FaceWithoutSurface);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  ReplayedRun run(record.input, record.output);
  KelListPtrKelError& errors = run.Errors();
  ASSERT_GT(errors.Size(), 0);
  run.RewriteFirstFailure([](KelError* error) -> KelError* {
    error->Flush();
    return new KelM2TuvInputError("InvalidDomainERR_410", "KelM2TuvCatalogError");
  });
  std::string text;
  EXPECT_FALSE(run.Validate(text));
  EXPECT_EQ(Occurrences(text, "Matched Error (KelGMErrorInfo) : FALSE \n"), 1) << text;
  EXPECT_EQ(Occurrences(text, "Matched Id : TRUE "), errors.Size()) << text;
}

// A reference entry that was not rebuilt fails its rank, and is never dereferenced.
TEST_F(KelM2TuvEngineReplay, AReferenceObjectNotRebuiltFailsItsRank) {
  if (InParent()) return;
  RecordedModel model(Model::FaceWithoutSurface);
  const KelGevReplayRecord record = Record(*model.cube.engine, model.cube.body.get());
  ReplayedRun counted(record.input, record.output);
  const int count = counted.Errors().Size();
  ASSERT_GT(count, 0);
  // The recorded output, every entry given by an id that no record carries.
  KelGevStream output;
  KelMathStreamImpl& impl = *output.GetMathStreamImpl();
  impl.WriteBoolean("HasResultBody", 0);
  Factory factory;
  int section = 0, version = 0;
  output.OpenFactoryForWrite(factory.factory, section, version);
  impl.WriteLong("Null UnsuccessfullObjects", count);
  for (int i = 1; i <= count; ++i) {
    KelGMErrorInfo(counted.Errors()[i]).Write(output);
    impl.WriteBoolean("UnsuccessfullObject streamed", 1);
    impl.WriteLong("UnsuccessfullObject ID", 999999);
  }
  output.CloseFactoryForWrite(section, version);
  ReplayedRun run(record.input, output.GetBytes());
  ASSERT_EQ(run.Operator()->GetReferenceObjects().Size(), count);
  std::string text;
  EXPECT_FALSE(run.Validate(text));
  EXPECT_EQ(Occurrences(text, "The reference object was not rebuilt\n"), count) << text;
  EXPECT_EQ(Occurrences(text, "Matched Error (KelGMErrorInfo) : TRUE "), count) << text;
}

}  // namespace

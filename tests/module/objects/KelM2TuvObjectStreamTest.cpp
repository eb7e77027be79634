/*
 * Drives the debug streams that record chosen objects during migration. Environment switches
 * select the objects and name the outputs; a request on an object then makes the streams it is
 * selected for, keeps them in the engine's collector and lets them write to a file in the debug
 * directory or to a trace channel. Most tests go through StreamBench, which sets the switches
 * before it makes the engine; others make a single stream directly and own it. Files are read
 * after their stream is gone. The environment, the file numbers and the channel's activation
 * belong to the process, so the expected numbers hold only if a test starts in a fresh one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GevTkCompatCtx.h"
#include "KelCubeGeometry.h"
#include "KelCubeModel.h"
#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvEngineTestBench.h"
#include "KelGeoFactory.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvPCurve.h"
#include "KelPCurve.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvObjectStream.h"
#include "KelM2TuvObjectStreamCollector.h"
#include "KelM2TuvObjectStreamFollow.h"
#include "KelM2TuvObjectStreamTrace.h"
#include "KelM2TuvTrace.h"
#include "KelM2TuvTraceCapture.h"
#include "KelMathDebug.h"
#include "KelTestTextFile.h"
#include "KelXlatorTextBuilders.h"

namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa". An empty part would match at every position, the end included.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A debug directory of the test's own, below the folder's working directory.
std::string OwnDebugDirectory() {
  const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const fs::path dir = fs::current_path() / "streams" / test;
  // Files left by an earlier run would spoil the checks that count what the directory holds.
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("KEL_DEBUG_DIR", dir.c_str(), 1);
  return dir.string();
}

// The order of a directory listing is not defined, so callers compare the number of names or their
// beginnings, and read the first name only when there is just one.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

using Switches = std::vector<std::pair<const char*, const char*>>;

// The unit cube's M topology on an engine in the host's debug mode, with the stream switches
// given set before the engine is made, and the main channel captured.
struct StreamBench {
  // This initializer runs before the constructor's body, so the debug directory is known by the
  // time the engine is made.
  std::string dir = OwnDebugDirectory();
  std::unique_ptr<KelM2TuvTraceCapture> capture;
  std::unique_ptr<KelCubeModel> model;

  explicit StreamBench(const Switches& switches) {
    setenv("KelM2TuvTracesActive", "1", 1);
    for (const auto& s : switches) setenv(s.first, s.second, 1);
    // The capture comes before the model so that the lines written while the engine is built are
    // caught as well. Tests clear it when they want only what follows.
    capture = std::make_unique<KelM2TuvTraceCapture>();
    model = std::make_unique<KelCubeModel>();
  }
  // The engine still writes trace lines while it is deleted, so the capture has to outlive the
  // model. Tests may reset the model earlier to have the files closed; the second reset then does
  // nothing.
  ~StreamBench() {
    model.reset();
    capture.reset();
  }
  KelM2TuvEngine* Engine() const { return model->engine->GetImplEngine(); }
  KelM2TuvFace* Face(int f) const { return static_cast<KelM2TuvFace*>(model->faces[f]->GetM2Tuv()); }
  // The face's first migration level, which stops in a step not built yet.
  void MakeLevel0(int f) const {
    // The error is expected and only flushed here, so that the test can go on and look at what the
    // streams recorded up to that point.
    if (KelError* error = GevTkCompatCtx([&] { Face(f)->Make(0, nullptr, nullptr); })) error->Flush();
  }
};

TEST(KelM2TuvObjectStream, WithoutObjectSwitchesNothingIsStreamed) {
  StreamBench bench({});
  // The debug mode alone gives the engine a collector; without a switch it stays empty.
  ASSERT_NE(bench.Engine()->GetStreamCollector(), nullptr);
  for (int f = 0; f < KelCubeModel::NbFaces; ++f) {
    EXPECT_EQ(bench.Face(f)->StreamObject("MFA_Make", static_cast<KelM2TuvStream_t>(1), 1), 0);
    // An object starts with status 1, not yet evaluated. Zero means that the switches were asked
    // and none of them selects it.
    EXPECT_EQ(bench.Face(f)->GetStreamStatus(), 0u);
  }
  bench.MakeLevel0(0);
  EXPECT_EQ(bench.Engine()->GetStreamCollector()->GetNbCollected(), 0);
  // The model is deleted before the directory is read, so that a file written only at the end
  // would be noticed too.
  bench.model.reset();
  EXPECT_TRUE(FilesIn(bench.dir).empty());
}

// Each definition name gives its follow file, with every record; a "%" in a name is printed
// as itself.
TEST(KelM2TuvObjectStream, AFollowedFaceWritesOneFileADefinitionName) {
  // The dot separates definition names, so "a.p%d" gives the two names "a" and "p%d". The
  // selection names the key of face 0 and leaves face 1 out.
  StreamBench bench({{"KelM2TuvObjectFollow", "MFA(k101)"}, {"KelM2TuvDefineFollow", "a.p%d"}});
  KelM2TuvFace* face = bench.Face(0);
  bench.MakeLevel0(0);
  EXPECT_EQ(face->GetStreamStatus(), 3u);
  // The answer counts streams, not files: one follow stream serves both names. This call adds a
  // second record to the one written by MakeLevel0, hence the counts of 2 below.
  EXPECT_EQ(face->StreamObject("MFA_Make", static_cast<KelM2TuvStream_t>(1), 1), 1);
  EXPECT_EQ(bench.Face(1)->StreamObject("MFA_Make", static_cast<KelM2TuvStream_t>(1), 1), 0);
  const std::string base = "M2Tuv_00000001_" + face->GetObjectName("_", false).Str() + "_";
  // The engine goes first: the files are closed and complete once it is deleted.
  bench.model.reset();

  EXPECT_EQ(FilesIn(bench.dir).size(), 2u);
  for (const std::string name : {"a", "p%d"}) {
    const std::string text = KelTestReadTextFile(bench.dir + "/" + base + name + ".flw");
    ASSERT_FALSE(text.empty()) << name;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the engine's line opens the file.
    EXPECT_EQ(text.rfind("#FLW Engine HasNGev=1 resolution=0.001000 confusion=0.010000 ", 0), 0u) << text;
    EXPECT_TRUE(Has(text, "\n#FLW " + name + " MFA(k101)")) << text;
    // One record a call: the face in a list of one, its line, no surface below the patch level.
    EXPECT_EQ(Count(text, "#MFA_Make 0 List 1 MFA\n"), 2) << text;
    EXPECT_EQ(Count(text, " oriInShell=0 \n"), 2) << text;
    EXPECT_EQ(Count(text, "#MFA_Make 0 List 0 MSU\n"), 2) << text;
    EXPECT_FALSE(Has(text, "MLO")) << text;
  }
}

// A definition name that would climb out of the debug directory is cleaned of its separators.
TEST(KelM2TuvObjectStream, AFollowFileStaysInTheDebugDirectory) {
  StreamBench bench({{"KelM2TuvObjectFollow", "MFA(k101)"}, {"KelM2TuvDefineFollow", "../x"}});
  bench.MakeLevel0(0);
  const std::string base = "M2Tuv_00000001_" + bench.Face(0)->GetObjectName("_", false).Str() + "_";
  bench.model.reset();
  // The dots split "../x", which leaves the name "/x". The header shows that name as it is, while
  // in the file name the separator becomes "_", so the file ends in "_x.flw" after the base name.
  EXPECT_TRUE(Has(KelTestReadTextFile(bench.dir + "/" + base + "_x.flw"), "#FLW /x "));
  for (const std::string& file : FilesIn(bench.dir)) EXPECT_EQ(file.rfind(base, 0), 0u) << file;
  EXPECT_FALSE(fs::exists(fs::path(bench.dir).parent_path() / "x.flw"));
}

TEST(KelM2TuvObjectStream, AnEmptyDefinitionMakesAStreamWithoutOutputs) {
  StreamBench bench(Switches{{"KelM2TuvObjectFollow", "MFA(k101)"}});
  KelM2TuvFace* face = bench.Face(0);
  bench.MakeLevel0(0);
  // The face counts as selected although no output is defined: the selection and the definition
  // are separate switches.
  EXPECT_EQ(face->GetStreamStatus(), 3u);
  KelM2TuvObjectStream* stream =
      FindObjectStreamOfType(bench.Engine()->GetStreamCollector(), face, M2TuvStream_follow);
  ASSERT_NE(stream, nullptr);
  // Without a definition name there is no target, so the output calls made during the migration
  // have nowhere to write.
  EXPECT_EQ(stream->GetNbTargets(), 0);
  bench.model.reset();
  EXPECT_TRUE(FilesIn(bench.dir).empty());
}

// A face whose level the test chooses.
class LevelFace : public KelM2TuvFace {
 public:
  using KelM2TuvFace::KelM2TuvFace;
  // Overriding the level lets a test place the face anywhere in the level loop without running a
  // migration.
  int CurrentLevel() const override { return level; }
  int level = 3;
};

TEST(KelM2TuvObjectStream, TheStatisticOfAFaceIsPrintedAtTheLastLevelOrWhenItFails) {
  StreamBench bench({});
  LevelFace face(bench.Engine(), nullptr, 0);
  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_stats, &face, {"s"}, {"M2TuvTRACE"}));
  const std::string line = "s," + face.GetObjectName(nullptr, false).Str();
  bench.capture->Clear();
  // At level 3 a face that is still good prints nothing, because its result is not final yet.
  stream->Output("MFA_Make", 1);
  EXPECT_EQ(bench.capture->out, "");
  // Level 8 is the last one, so now the line is due.
  face.level = 8;
  stream->Output("MFA_Make", 1);
  EXPECT_EQ(bench.capture->out, line + ",MIG=1\n");

  std::unique_ptr<KelM2TuvObjectStream> failed(
      MakeObjectStreamOfType(nullptr, M2TuvStream_stats, &face, {"s"}, {"M2TuvTRACE"}));
  // The level is still 8 here; the lost OK state alone turns the printed figure from 1 to 0. A new
  // stream is used so that the first one's output plays no part.
  face.SetStillOK(0);
  bench.capture->Clear();
  failed->Output("MFA_Make", 1);
  EXPECT_EQ(bench.capture->out, line + ",MIG=0\n");
}

TEST(KelM2TuvObjectStream, AFaceSelectedForStatisticsThatFailsIsCountedFailed) {
  StreamBench bench({{"KelM2TuvObjectStats", "MFA(k101)"}, {"KelM2TuvDefineStats", "s"}});
  bench.MakeLevel0(0);
  EXPECT_EQ(bench.Face(0)->GetStreamStatus(), 9u);
  // The migration stopped at level 0, and the line is there all the same: a failure is printed at
  // once instead of waiting for the last level.
  EXPECT_TRUE(Has(bench.capture->out, "s," + bench.Face(0)->GetObjectName(nullptr, false).Str() + ",MIG=0\n"));
}

// The trace stream's definition is its selection itself: its name is that one name.
TEST(KelM2TuvObjectStream, ATraceStreamSilencesTheMainChannelDuringTheFacesMigration) {
  StreamBench bench(Switches{{"KelM2TuvObjectTrace", "MFA(k101)"}});
  KelM2TuvFace* face = bench.Face(0);
  KelM2TuvTrace* main = KelM2TuvTraceChannels::GetTrace();
  EXPECT_TRUE(face->IsObjectToStream(M2TuvStream_trace));
  auto* stream = static_cast<KelM2TuvObjectStreamTrace*>(
      FindObjectStreamOfType(bench.Engine()->GetStreamCollector(), face, M2TuvStream_trace));
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetName(), "MFA(k101)");
  // The last argument tells the start of a step, 0, from its end, 1. The start of MFA_Make
  // switches the channel off, and only the end of the same step switches it on again; the end of
  // MSH_Make in between changes nothing.
  stream->Output("MFA_Make", 0);
  EXPECT_EQ(main->GetActivation(), 0);
  stream->Output("MSH_Make", 1);
  EXPECT_EQ(main->GetActivation(), 0);
  stream->Output("MFA_Make", 1);
  EXPECT_EQ(main->GetActivation(), 1);

  bench.MakeLevel0(0);
  // The migration ended in an error, so the channel must be switched on again on that path too, or
  // the rest of the run would stay silent.
  EXPECT_EQ(main->GetActivation(), 1);
  EXPECT_TRUE(Has(bench.capture->out, "::Make {"));

  // The stream takes its name only from a list of exactly one; with none or two it falls back to
  // "UNK".
  const std::vector<std::vector<std::string>> unnamed = {{}, {"a", "b"}};
  for (const auto& names : unnamed) {
    std::unique_ptr<KelM2TuvObjectStream> other(
        MakeObjectStreamOfType(nullptr, M2TuvStream_trace, face, names, {"M2TuvTRACE"}));
    EXPECT_EQ(static_cast<KelM2TuvObjectStreamTrace*>(other.get())->GetName(), "UNK");
  }
}

TEST(KelM2TuvObjectStream, TheLogNameStartsEveryBaseNameButTheSaves) {
  StreamBench bench(Switches{{"TSU_LOG_NAME", "run"}});
  KelM2TuvFace* face = bench.Face(0);
  const std::string name = face->GetObjectName("_", false).Str();
  // The number in a base name is counted for each kind: follow, stats and save all start at 1, and
  // the second follow stream gets 2 although the first is already deleted.
  const struct {
    KelM2TuvStream_t kind;
    std::string base;
  } cases[] = {{M2TuvStream_follow, "run_M2Tuv_00000001_" + name + "_"},
               {M2TuvStream_stats, "run_M2Tuv_00000001_" + name + "_"},
               {M2TuvStream_save, "00000001_" + name + "_"},
               {M2TuvStream_follow, "run_M2Tuv_00000002_" + name + "_"}};
  for (const auto& c : cases) {
    std::unique_ptr<KelM2TuvObjectStream> stream(MakeObjectStreamOfType(nullptr, c.kind, face, {}, {}));
    EXPECT_EQ(stream->GetBaseName().Str(), c.base) << c.kind;
  }
}

TEST(KelM2TuvObjectStream, AnAbsoluteLogNameStaysInTheDebugDirectory) {
  StreamBench bench(Switches{{"TSU_LOG_NAME", "/abs"}});
  KelM2TuvFace* face = bench.Face(0);
  {
    // The stream lives in a block of its own, so its file is closed before the directory is
    // counted.
    std::unique_ptr<KelM2TuvObjectStream> stream(
        MakeObjectStreamOfType(nullptr, M2TuvStream_follow, face, {"f"}, {"TXTFILE"}));
    EXPECT_EQ(stream->GetTarget(1)->GetBaseFileName().Str(),
              "_abs_M2Tuv_00000001_" + face->GetObjectName("_", false).Str() + "_f.flw");
  }
  EXPECT_EQ(FilesIn(bench.dir).size(), 1u);
}

// Texts of the targets of one label: a value is appended after the separator; a value
// replaced where it stands, or, on an empty text, appended with the object to every target
// of the label.
TEST(KelM2TuvObjectStream, TargetTextsAreEditedByLabel) {
  StreamBench bench({});
  KelM2TuvFace* face = bench.Face(0);
  const std::string identity = face->GetObjectName(nullptr, false).Str();
  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_follow, face, {"a", "b"}, {"M2TuvTRACE", "M2TuvTRACE"}));
  // Two labels with two destinations each make four targets, grouped by label: 1 and 2 belong to
  // "a", 3 and 4 to "b".
  ASSERT_EQ(stream->GetNbTargets(), 4);
  // The text is still empty, so no separator is written and it becomes "x". The next call adds the
  // object and the value, each after a ";".
  stream->AddKeyValue("b", nullptr, "x", ",");
  stream->AddKeyValue("b", face, "y", ";");
  // No label is given, so all four targets are asked. Those of "a" are empty and receive the
  // object and the new value; those of "b" have a text without "MIG=1" and stay as they are.
  stream->ReplaceValue("MIG=1", "MIG=0");
  for (int t = 1; t <= 2; ++t) EXPECT_EQ(stream->GetTarget(t)->GetText().Str(), identity + ",MIG=0") << t;
  for (int t = 3; t <= 4; ++t) EXPECT_EQ(stream->GetTarget(t)->GetText().Str(), "x;" + identity + ";y") << t;
  stream->ReplaceValue("y", "z");
  EXPECT_EQ(stream->GetTarget(4)->GetText().Str(), "x;" + identity + ";z");

  bench.capture->Clear();
  // The text is printed as it stands and not taken as a format. It appears twice because label "a"
  // has two targets, and no line end is added.
  stream->PrintOnLabel("a", "%s%n");
  EXPECT_EQ(bench.capture->out, "%s%n%s%n");
  bench.capture->Clear();
  stream->PrintTargets();
  EXPECT_EQ(bench.capture->out, identity + ",MIG=0\n" + identity + ",MIG=0\n" + "x;" + identity + ";z\n" + "x;" +
                                    identity + ";z\n");
  stream->SetActiveOnLabel("b", 0);
  EXPECT_EQ(KelM2TuvTraceChannels::GetTrace()->GetActivation(), 0);
  // Any value but zero switches the channel on, and the activation reads 1, not 7.
  stream->SetActiveOnLabel("b", 7);
  EXPECT_EQ(KelM2TuvTraceChannels::GetTrace()->GetActivation(), 1);
}

TEST(KelM2TuvObjectStream, AnUnknownKindOrDestinationIsAFatalErrorNotAnAbort) {
  StreamBench bench({});
  KelM2TuvFace* face = bench.Face(0);
  // A missing object is no error: there is nothing to stream, and the answer is null.
  EXPECT_EQ(MakeObjectStreamOfType(nullptr, M2TuvStream_follow, nullptr, {"a"}, {"TXTFILE"}), nullptr);
  // The first two kinds are refused for their number even though the destination is known; the
  // third is a known kind with an unknown destination.
  const std::vector<std::pair<int, const char*>> cases = {{32, "M2TuvTRACE"}, {1, "M2TuvTRACE"},
                                                          {M2TuvStream_stats, "NOWHERE"}};
  for (const auto& c : cases) {
    KelError* error = GevTkCompatCtx([&] {
      // If no error came, the delete would free the stream, so a failing case does not leak as
      // well.
      delete MakeObjectStreamOfType(nullptr, static_cast<KelM2TuvStream_t>(c.first), face, {"a"}, {c.second});
    });
    ASSERT_NE(error, nullptr) << c.first << " " << c.second;
    error->Flush();
  }
}

TEST(KelM2TuvObjectStream, TheCollectorCountsItsStreamsWhenItGoes) {
  StreamBench bench({{"KelM2TuvObjectFollow", "MFA(k101)"},
                     {"KelM2TuvDefineFollow", "f"},
                     {"KelM2TuvObjectStats", "MFA(k101)"},
                     {"KelM2TuvDefineStats", "s"}});
  KelM2TuvFace* face = bench.Face(0);
  // With the kind 1 the request goes to every stream of the face, here two; the next call names
  // one kind and reaches one.
  EXPECT_EQ(face->StreamObject("MFA_Make", static_cast<KelM2TuvStream_t>(1), 1), 2);
  EXPECT_EQ(face->StreamObject("MFA_Make", M2TuvStream_stats, 1), 1);
  // The status is a sum of bits: 1 for a selected object, 2 for follow and 8 for statistics, so 3
  // and 9 in the tests above become 11 together.
  EXPECT_EQ(face->GetStreamStatus(), 11u);
  KelM2TuvObjects stats;
  bench.Engine()->GetStreamCollector()->Select(stats, M2TuvStream_stats);
  EXPECT_EQ(stats.Size(), 1);
  bench.capture->Clear();
  bench.model.reset();
  EXPECT_TRUE(Has(bench.capture->out, "KelM2TuvObjectStreamCollector_destructor : n_LObjects 2\n"))
      << bench.capture->out;
}

TEST(KelM2TuvObjectStream, OutsideTheDebugModeTheEngineHasNoCollector) {
  KelM2TuvEngine engine;
  EXPECT_EQ(engine.GetStreamCollector(), nullptr);
  KelM2TuvFace face(&engine, nullptr, 101);
  EXPECT_EQ(face.StreamObject("MFA_Make", static_cast<KelM2TuvStream_t>(1), 1), 0);
  // The collector can still be made on request, and asking again gives the same one.
  EXPECT_NE(engine.MakeStreamCollector(), nullptr);
  EXPECT_EQ(engine.MakeStreamCollector(), engine.GetStreamCollector());
}

}  // namespace

namespace {

// At the first level the engine's working body is saved with the face, as a model named after
// the stream, the label and the level; the save kind's name has no log name.
TEST(KelM2TuvObjectStream, ASavedFaceIsWrittenWithTheWorkingBodyAtTheFirstLevel) {
  const std::string dir = OwnDebugDirectory();
  // The log name is set only to show that it does not enter the name of a saved file.
  setenv("TSU_LOG_NAME", "run", 1);
  KelM2TuvCubeBench bench;
  // The stream saves the body it finds on the engine, so it has to be set before the output call.
  bench.engine->SetWorkingBody(bench.cube.body);
  LevelFace face(bench.engine.get(), nullptr, 101);
  face.level = 0;
  std::unique_ptr<KelM2TuvObjectStream> stream(
      MakeObjectStreamOfType(nullptr, M2TuvStream_save, &face, {"g"}, {"FOREIGN"}));
  ASSERT_EQ(stream->GetNbTargets(), 1);
  // This destination gives a target without a trace channel; the model is written as a file of its
  // own.
  EXPECT_EQ(stream->GetTarget(1)->GetChannel(), nullptr);
  stream->Output("MFA_Make", 1);
  const std::vector<std::string> files = FilesIn(dir);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], "M2Tuv_00000001_" + face.GetObjectName("_", false).Str() + "_MFA_Make_L0.brep");
  EXPECT_FALSE(KelTestReadTextFile(dir + "/" + files[0]).empty());
}

}  // namespace

namespace {

// A host p-curve of a followed face is placed on its patch by the face's patch service: the
// patch's index, its start, middle and end points, the unknown side and its type and tag.
// Without a face no patch is known.
TEST(KelM2TuvObjectStream, AHostPCurveIsWrittenOnItsPatch) {
  // Only the setting of the debug directory matters here; the path is not needed.
  OwnDebugDirectory();
  setenv("KelM2TuvTracesActive", "1", 1);
  KelGeoFactory* factory = new KelGeoFactory();
  {
    KelCubeModel model(factory);
    KelCubeGeometry geometry(model, factory);
    KelM2TuvTraceCapture capture;
    auto* face = static_cast<KelM2TuvFace*>(model.faces[0]->GetM2Tuv());
    KelM2TuvSurface* surface = face->GetM2TuvSurface();
    ASSERT_NE(surface, nullptr);
    KelListPtrKelSurface pieces;
    surface->GetAvailableGeometry(pieces);
    surface->MakePatch();
    auto* pcurve = static_cast<KelM2TuvPCurve*>(geometry.pcurves[0][0]->GetM2Tuv());
    KelListPtrKelPCurve hosts;
    int orientation = 0;
    // The host curve and its orientation are fetched here so that the expected text can be built
    // from them.
    pcurve->MakeC2(hosts, orientation);
    ASSERT_EQ(hosts.Size(), 1);

    std::unique_ptr<KelM2TuvObjectStream> stream(
        MakeObjectStreamOfType(nullptr, M2TuvStream_follow, face, {"p"}, {"M2TuvTRACE"}));
    auto* follow = static_cast<KelM2TuvObjectStreamFollow*>(stream.get());
    capture.Clear();
    follow->WriteObject("L", pcurve, face, 1);
    // The points and the type tag are written by library helpers, so the test fixes the layout of
    // the record but not the coordinates.
    KelUnicodeString expected("#L 1 List 1 PC\n#L 1 0_");
    XlatorStrPCurve3Points2D(hosts[1], expected, "_", "(%.6f,%.6f)");
    AddStrTypTag(hosts[1], expected, "_?_", nullptr);
    expected.AppendPrintf(" ori=%d\n", orientation);
    EXPECT_TRUE(Has(capture.out, expected.Str())) << capture.out << expected.Str();

    capture.Clear();
    // The heading is still written without a face; the record itself becomes NULL.
    follow->WriteObject("L", pcurve, nullptr, 1);
    EXPECT_TRUE(Has(capture.out, "#L 1 List 1 PC\n#L 1 NULL\n")) << capture.out;
  }
  // The model and the geometry were made with this factory, so the test gives up its reference
  // only after the block above has destroyed them.
  factory->Release();
}

}  // namespace

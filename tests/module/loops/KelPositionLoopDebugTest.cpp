#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "KelGevDebug.h"
#include "KelGevOutput.h"
#include "KelPositionLoopImp.h"
#include "KelPositionLoopTestFixtures.h"
#include "KelTestTextFile.h"
#include "KelUnicodeString.h"
#include "KelXlatorDebugDir.h"
#include "KelTestWorkFolder.h"

extern char** environ;

namespace {

// The debug variables are read when the library is loaded: the cases with debug on run in a
// process of their own, started by the cases below with the variables they need.
constexpr const char* ChildVariable = "KEL_POSITION_LOOP_TEST_CHILD";
const char* const ChildControlled[] = {"KelPositionLoopDebug", "KelPositionLoopFile", "KelPositionLoopStats",
                                       "KelPositionLoopPrefix", "KEL_TSU_OUTPUT", "KEL_TSU_FRAMEWORK",
                                       "KEL_TSU_NAME", "KEL_DEBUG", "KEL_DEBUG_DIR", ChildVariable};

// Runs the case in a child process with the variables set (and the other controlled ones
// unset), its standard output into the file; answers its exit status.
int RunChild(const char* testCase, const std::vector<std::string>& variables, const std::string& stdoutPath) {
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", &self[0], self.size() - 1);
  if (length <= 0) return -1;
  self.resize(static_cast<std::size_t>(length));
  std::string filter = std::string("--gtest_filter=KelPositionLoopDebugChild.") + testCase;
  std::vector<char*> argv = {&self[0], &filter[0], nullptr};
  std::vector<std::string> kept;
  for (char** e = environ; *e; ++e) {
    bool controlled = false;
    for (const char* name : ChildControlled)
      controlled |= std::strncmp(*e, name, std::strlen(name)) == 0 && (*e)[std::strlen(name)] == '=';
    if (!controlled) kept.push_back(*e);
  }
  kept.push_back(std::string(ChildVariable) + "=1");
  for (const std::string& v : variables) kept.push_back(v);
  std::vector<char*> env;
  for (std::string& v : kept) env.push_back(&v[0]);
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  // A filter that matched nothing passes too: the case must have run.
  if (KelTestReadTextFile(stdoutPath).find("[  PASSED  ] 1 test.") == std::string::npos) return -2;
  return WEXITSTATUS(status);
}

bool IsChild() { return std::getenv(ChildVariable) != nullptr; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}


void Classify(const char* face, void (*build)(KelPositionLoopBench&)) {
  KelPositionLoopBench bench;
  build(bench);
  KelPositionLoop::SetFaceName(face);
  bench.Classify();
}

void BuildThreeLoops(KelPositionLoopBench& bench) {
  bench.MakePlane(40, 10);
  bench.AddSquare(bench.Cell(0), 0, 10);
  bench.AddSquare(bench.Cell(0), 4, 6);
  bench.AddRectangle(bench.Cell(0), 20, 30, 0, 10);
}

void BuildOneSquare(KelPositionLoopBench& bench) {
  bench.MakePlane();
  bench.AddSquare(bench.Cell(0), 2, 8);
}

// On the cylinder in three columns: an outer loop over columns 0 and 1, which goes onto the
// plane, and a hole in column 0.
void BuildCylinderFace(KelPositionLoopBench& bench) {
  bench.MakeCylinder(3);
  const double c = 2 * KelTestPi / 3;
  bench.AddLoop({{bench.Cell(0), {0.5, 0.1}, {c, 0.1}},
                 {bench.Cell(1), {c, 0.1}, {3, 0.1}},
                 {bench.Cell(1), {3, 0.1}, {3, 0.9}},
                 {bench.Cell(1), {3, 0.9}, {c, 0.9}},
                 {bench.Cell(0), {c, 0.9}, {0.5, 0.9}},
                 {bench.Cell(0), {0.5, 0.9}, {0.5, 0.1}}});
  bench.AddRectangle(bench.Cell(0), 1, 1.5, 0.3, 0.6);
}

// What DumpOutput must have displayed for the operator, in order.
std::vector<KelGevDebug::Entry> ExpectedDisplay(const KelPositionLoopImp& imp, bool debug) {
  using E = KelGevDebug::Entry;
  std::vector<E> expected;
  auto show = [&](const KelGeometry* g, bool shown) {
    expected.push_back({shown ? KelGevDebug::ShowAction : KelGevDebug::NoShowAction, g, 0, 0, 0, 0});
  };
  show(imp.GetPlane(), debug);
  for (int iu = 0; iu < imp.GetMultiSurface()->GetNbU(); ++iu) show(imp.GetMultiSurface()->GetSurface(iu, 0), false);
  for (int i = 0; i < imp.GetNbLoops(); ++i) {
    const KelPositionLoopRecord& loop = *imp.GetLoopRecord(i);
    int r = 0, g = 0, b = 0;
    KelPositionLoopImp::GetLoopTypeColor(loop.type, r, g, b);
    for (const auto& curve : loop.curves) {
      expected.push_back({KelGevDebug::ColorAction, curve->pcurve, 0, r, g, b});
      show(curve->pcurve, true);
    }
    if (!loop.planeLoop) continue;
    for (const auto& curve : loop.planeLoop->curves) {
      expected.push_back({KelGevDebug::ColorAction, curve->pcurve, 0, 15, 0, 0});
      show(curve->pcurve, debug);
    }
  }
  return expected;
}

void ExpectDisplay(const KelPositionLoopImp& imp, bool debug) {
  ASSERT_NE(imp.GetPlane(), nullptr);
  ASSERT_NE(imp.GetLoopRecord(0)->planeLoop, nullptr);
  KelGevDebug::ClearRecorded();
  KelGevOutput text;
  imp.DumpOutput(text);
  EXPECT_EQ(text.GetText(), "Loop nb 0 is External, Color: Green\nLoop nb 1 is Internal, Color: Blue\n");
  const std::vector<KelGevDebug::Entry> expected = ExpectedDisplay(imp, debug);
  const std::vector<KelGevDebug::Entry>& recorded = KelGevDebug::GetRecorded();
  ASSERT_EQ(recorded.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(recorded[k].action, expected[k].action) << k;
    EXPECT_EQ(recorded[k].object, expected[k].object) << k;
    if (expected[k].action != KelGevDebug::ColorAction) continue;
    EXPECT_EQ(recorded[k].red, expected[k].red) << k;
    EXPECT_EQ(recorded[k].green, expected[k].green) << k;
    EXPECT_EQ(recorded[k].blue, expected[k].blue) << k;
  }
}

// Statistics lines accumulate over faces and processes under one header; the trace file of
// the test environment is named after its output path with "_KelPositionLoop.txt", outside it
// the name as given; file names from the environment, the output path among them, are
// cleaned and stay in the debug directory.
TEST(KelPositionLoopDebug, StatisticsAndTraceFilesAcrossProcesses) {
  const std::string dir = KelTestWorkFolder();
  ASSERT_FALSE(dir.empty());
  const std::string out = dir + "/stdout.txt";
  ASSERT_EQ(RunChild("ClassifiesTwoFaces",
                     {"KelPositionLoopDebug=0", "KelPositionLoopStats=../stats", "KelPositionLoopFile=FROM_TSU",
                      "KEL_DEBUG_DIR=" + dir, "KEL_TSU_OUTPUT=" + dir + "/../tsu", "KEL_TSU_FRAMEWORK=FW",
                      "KEL_TSU_NAME=T1"},
                     out),
            0)
      << KelTestReadTextFile(out);
  const std::string stats = dir + "/" + KelXlatorDebugDir::CleanFileName("../stats.csv");
  const std::vector<std::string> first = Lines(KelTestReadTextFile(stats));
  const std::vector<std::string> expected = {
      "Framework, TSU, Face Name,Number of loops,Unknown,External,Internal,U_Separation,V_Separation,UV_Separation,"
      "Invalid,Ambiguous",
      "FW,T1,MFA1,3,0,1,2,0,0,0,0,0,External,Internal,Internal", "FW,T1,MFA2,1,0,1,0,0,0,0,0,0,External"};
  EXPECT_EQ(first, expected);
  EXPECT_FALSE(KelGevOutput::FileExists(dir + "/../tsu_KelPositionLoop.txt"));
  const std::string trace =
      KelTestReadTextFile(dir + "/" + KelXlatorDebugDir::CleanFileName((dir + "/../tsu_KelPositionLoop.txt").c_str()));
  EXPECT_NE(trace.find("::MFA1::Run Start\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("::MFA2::Run End\n"), std::string::npos) << trace;

  ASSERT_EQ(RunChild("ClassifiesOneFace",
                     {"KelPositionLoopDebug=1", "KelPositionLoopStats=../stats", "KelPositionLoopFile=FROM_TSU",
                      "KEL_DEBUG_DIR=" + dir},
                     out),
            0)
      << KelTestReadTextFile(out);
  std::vector<std::string> both = expected;
  both.push_back(",,MFA3,1,0,1,0,0,0,0,0,0,External");
  EXPECT_EQ(Lines(KelTestReadTextFile(stats)), both);
  EXPECT_NE(KelTestReadTextFile(dir + "/FROM_TSU.txt").find("::MFA3::Run Start\n"), std::string::npos);
  EXPECT_FALSE(KelGevOutput::FileExists(dir + "/../stats.csv"));
}

// An empty debug value still turns debug on; without a trace file the traces go to the host's
// standard output, each line headed by the prefix and the face; the operator's own p-curves
// stay in the factory and are shown.
TEST(KelPositionLoopDebug, TracesOnTheStandardOutputWithTheirPrefix) {
  const std::string dir = KelTestWorkFolder();
  ASSERT_FALSE(dir.empty());
  const std::string out = dir + "/stdout.txt";
  ASSERT_EQ(RunChild("KeepsItsCurvesAndShowsThem",
                     {"KelPositionLoopDebug=", "KelPositionLoopPrefix=PFX", "KEL_DEBUG=1", "KEL_DEBUG_DIR=" + dir}, out),
            0)
      << KelTestReadTextFile(out);
  int traced = 0;
  for (const std::string& line : Lines(KelTestReadTextFile(out))) {
    if (line.find("::MFA9::") == std::string::npos) continue;
    ++traced;
    EXPECT_EQ(line.rfind("PFX::MFA9::", 0), 0u) << line;
  }
  EXPECT_GE(traced, 2);
  EXPECT_NE(KelTestReadTextFile(out).find("PFX::MFA9::Run Start\n"), std::string::npos);
}

// With debug off, DumpOutput hides the plane and the operator's own p-curves, and its
// p-curves leave the factory with it.
TEST(KelPositionLoopDebug, WithDebugOffTheOperatorsOwnGeometryIsHidden) {
  ASSERT_FALSE(KelPositionLoopImp::IsDebugActive());
  KelPositionLoopBench bench;
  BuildCylinderFace(bench);
  EXPECT_EQ(bench.Classify(), (std::vector<int>{KelPositionLoop::External, KelPositionLoop::Internal}));
  ExpectDisplay(*static_cast<const KelPositionLoopImp*>(bench.op.get()), false);
  KelGevDebug::ClearRecorded();
  EXPECT_EQ(KelPositionLoopImp::GetDebugFileName(true), "");
  EXPECT_EQ(KelPositionLoopImp::GetDebugFileName(false), "");
  KelGevOutput& null = KelPositionLoopImp::GetDebugOutput();
  EXPECT_EQ(&null, &KelGevOutput::GetNull());
}

// The names and colours of the types, and the dump of the operator's input.
TEST(KelPositionLoopDebug, TypeNamesColoursAndDump) {
  const char* const names[] = {"Unknown, Color: Red",       "External, Color: Green",  "Internal, Color: Blue",
                               "U_Separation, Color: Yellow", "V_Separation, Color: Black", "UV_Separation, Color: White",
                               "Invalid, Color: Cyan",      "Ambiguous, Color: Pink",  ""};
  const int colours[][3] = {{15, 0, 0}, {0, 15, 0},   {0, 0, 15}, {15, 15, 0}, {0, 0, 0},
                            {15, 15, 15}, {0, 15, 15}, {15, 0, 15}, {15, 0, 0}};
  for (int type = 0; type <= 8; ++type) {
    KelGevOutput text;
    KelPositionLoopImp::PrintLoopType(type, text, true);
    EXPECT_EQ(text.GetText(), names[type]);
    int r = -1, g = -1, b = -1;
    KelPositionLoopImp::GetLoopTypeColor(type, r, g, b);
    EXPECT_EQ(r, colours[type][0]);
    EXPECT_EQ(g, colours[type][1]);
    EXPECT_EQ(b, colours[type][2]);
  }
  KelPositionLoopBench bench;
  bench.MakeSphere();
  bench.degeneracy |= 0x80;
  bench.AddRectangle(bench.Cell(0), 1, 1.5, 0, 0.5);
  bench.Create();
  KelGevOutput text;
  bench.op->Dump(text);
  const auto& curves = static_cast<const KelPositionLoopImp*>(bench.op.get())->GetLoopRecord(0)->curves;
  std::string expected =
      "MultiSurface dimensions: 1 x 1\nMultiSurface is Closed in U\nDOWN Side is degenerated\nUP Side is degenerated\n"
      "Degeneracies are unknown\nLoop nb: 0\n\t Nb of curves: 4\n";
  for (int k = 0; k < 4; ++k) {
    KelGevOutput line;
    line << "\tCurve Nb: " << k << " Tag: " << curves[k]->pcurve->GetPersistentTag()
         << " StartParam: " << curves[k]->GetStartParam().GetParam() << " EndParam: " << curves[k]->GetEndParam().GetParam()
         << "\n";
    expected += line.GetText();
  }
  EXPECT_EQ(text.GetText(), expected);
}

// Run in processes of their own by the cases above; they pass over otherwise.
TEST(KelPositionLoopDebugChild, ClassifiesTwoFaces) {
  if (!IsChild()) GTEST_SKIP() << "run by KelPositionLoopDebug.StatisticsAndTraceFilesAcrossProcesses";
  ASSERT_TRUE(KelPositionLoopImp::IsDebugActive());
  Classify("MFA1", &BuildThreeLoops);
  Classify("MFA2", &BuildOneSquare);
}

TEST(KelPositionLoopDebugChild, ClassifiesOneFace) {
  if (!IsChild()) GTEST_SKIP() << "run by KelPositionLoopDebug.StatisticsAndTraceFilesAcrossProcesses";
  Classify("MFA3", &BuildOneSquare);
}

TEST(KelPositionLoopDebugChild, KeepsItsCurvesAndShowsThem) {
  if (!IsChild()) GTEST_SKIP() << "run by KelPositionLoopDebug.TracesOnTheStandardOutputWithTheirPrefix";
  ASSERT_TRUE(KelPositionLoopImp::IsDebugActive());
  KelPositionLoopBench bench;
  BuildCylinderFace(bench);
  const int before = bench.factory->GetObjectCount();
  KelPositionLoop::SetFaceName("MFA9");
  EXPECT_EQ(bench.Classify(), (std::vector<int>{KelPositionLoop::External, KelPositionLoop::Internal}));
  const auto* imp = static_cast<const KelPositionLoopImp*>(bench.op.get());
  ExpectDisplay(*imp, true);
  KelGevDebug::ClearRecorded();
  const int made = static_cast<int>(imp->GetLoopRecord(0)->planeLoop->curves.size());
  ASSERT_GT(made, 0);
  bench.op.reset();
  EXPECT_EQ(bench.factory->GetObjectCount(), before + made);  // the plane is gone, its curves stay
  KelGevOutput::GetOut().Flush();
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "KelModelCatalogue.h"
#include "KelTestCaseName.h"
#include "KelTestTextFile.h"
#include "KelTestWorkFolder.h"
#include "KelTopExport.h"

// The transfer command as the README runs it: the catalogue's names, any model by name, the
// STEP file, and exit statuses that say whether the transfer ran.
namespace {

struct CommandRun {
  int status = -1;
  std::string out, err;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program with the arguments in a fresh folder of its own, in the case's folder.
CommandRun RunTransfer(const std::vector<std::string>& arguments) {
  static int runs = 0;
  const std::string dir = KelTestWorkFolder() + "/run" + std::to_string(++runs);
  if (mkdir(dir.c_str(), 0755) != 0) return {};
  std::string command = "cd " + Quoted(dir) + " && " + Quoted(KEL_TRANSFER_PROGRAM);
  for (const std::string& a : arguments) command += " " + Quoted(a);
  command += " > out.txt 2> err.txt";
  CommandRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = KelTestReadTextFile(dir + "/out.txt");
  run.err = KelTestReadTextFile(dir + "/err.txt");
  std::system(("rm -rf " + Quoted(dir)).c_str());
  return run;
}

std::string Names() {
  std::string names;
  for (const KelCatalogueEntry& entry : KelModelCatalogue()) names += std::string(entry.name) + "\n";
  return names;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KelM2TuvTransfer, ListPrintsTheCatalogueNamesOneALineAndNothingElse) {
  const CommandRun run = RunTransfer({"--list"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Names());
  EXPECT_EQ(run.err, "");
}

// A name is only looked up in the catalogue, never taken as a path: an unknown one prints
// the list on the error output and exits non-zero, having transferred nothing.
TEST(KelM2TuvTransfer, AnUnknownNamePrintsTheListOnTheErrorOutputAndFails) {
  for (const char* name : {"no-such-model", "Cube", "../cube", "/etc/passwd", ""}) {
    const CommandRun run = RunTransfer({"--model", name});
    EXPECT_NE(run.status, 0) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_TRUE(Has(run.err, Names())) << name << "\n" << run.err;
  }
}

TEST(KelM2TuvTransfer, WrongArgumentsPrintTheUsageAndFail) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--model"}, {"--step"}, {"--list", "--model", "cube"}, {"--list", "--step", "x.step"},
           {"--step", "--list"}, {"--model", "--list"}, {"--file", "--step", "x.step"}, {"--step", "a.step", "--step", "b.step"},
           {"--model", "cube", "--model", "cube"}, {"--list", "--list"}, {"--model", "cube", "--file", "x.brep"},
           {"--seam-couples"}, {"--model", "cube", "--seam-couples"}, {"--help", "--list"}}) {
    const CommandRun run = RunTransfer(arguments);
    EXPECT_EQ(run.status, 2) << arguments.front();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Has(run.err, "usage:")) << run.err;
  }
}

TEST(KelM2TuvTransfer, HelpPrintsTheUsageNamingTheProgram) {
  const CommandRun run = RunTransfer({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("usage: KelM2TuvTransfer [--model NAME | --file PATH [--seam-couples]] [--step FILE]\n", 0), 0u)
      << run.out;
}

// A STEP file that cannot be written is an error: the transfer ran, the file the user asked
// for is not there.
TEST(KelM2TuvTransfer, AStepFileThatCannotBeWrittenFails) {
  const CommandRun run = RunTransfer({"--step", "no-such-folder/out.step"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.out, "STEP: not written to no-such-folder/out.step")) << run.out;
  EXPECT_TRUE(Has(run.err, "no-such-folder/out.step")) << run.err;
}

// A file of another system is read, described and transferred; one that cannot be read is a
// message on the error output and exit status 1.
TEST(KelM2TuvTransfer, AFileIsTransferredOrRefusedWithItsReason) {
  const CommandRun wedge = RunTransfer({"--file", std::string(KEL_MODELS_DIR) + "/occt__wedge_ok.brep"});
  EXPECT_EQ(wedge.status, 0) << wedge.err;
  EXPECT_TRUE(Has(wedge.out, "translation: 1 solids, 1 shells, 6 faces")) << wedge.out;
  EXPECT_TRUE(Has(wedge.out, "faces: 6 given, 6 in the result, 0 reported, 0 not accounted for\n")) << wedge.out;
  for (const char* path : {"no-such-file.step", "/etc/hostname"}) {
    const CommandRun run = RunTransfer({"--file", path});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(run.out, "") << path;
    EXPECT_TRUE(Has(run.err, path)) << run.err;
  }
}

// Without arguments the command transfers the cube.
TEST(KelM2TuvTransfer, TheDefaultModelIsTheCube) {
  const CommandRun run = RunTransfer({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "model: cube ")) << run.out;
  EXPECT_TRUE(Has(run.out, "faces: 6 given")) << run.out;
}

class KelM2TuvTransferModel : public ::testing::TestWithParam<KelCatalogueEntry> {};

INSTANTIATE_TEST_SUITE_P(Catalogue, KelM2TuvTransferModel, ::testing::ValuesIn(KelModelCatalogue()),
                         KelTestCaseName<KelCatalogueEntry>);

// Every name the list prints runs, with exit status 0 whatever became of its objects, and
// accounts for every face given; "--step" writes the body when there is one and says so.
TEST_P(KelM2TuvTransferModel, RunsAndAccountsForEveryFace) {
  const CommandRun run = RunTransfer({"--model", GetParam().name, "--step", "out.step"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has(run.out, std::string("model: ") + GetParam().name + " ")) << run.out;
  EXPECT_TRUE(Has(run.out, "transfer: ran\n")) << run.out;
  EXPECT_TRUE(Has(run.out, " 0 not accounted for\n")) << run.out;
  const bool body = !Has(run.out, "bodies: 0\n");
  EXPECT_TRUE(Has(run.out, body ? "STEP: written to out.step\n" : "STEP: nothing to write to out.step\n")) << run.out;
}

// The box with a hole written as a STEP file reads back in Open CASCADE as one valid solid,
// every face of it through.
TEST(KelM2TuvTransfer, TheBoxWithAHoleWritesAStepFileOfOneValidSolid) {
  const std::string folder = KelTestWorkFolder();
  const std::string step = folder + "/out.step";
  const CommandRun run = RunTransfer({"--model", "box-with-hole", "--step", step});
  const KelStepReadBack back = KelReadBackStep(step);
  std::system(("rm -rf " + Quoted(folder)).c_str());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(Has(run.out, "STEP: written to")) << "no body:\n" << run.out;
  ASSERT_TRUE(Has(run.out, "unsuccessful objects: 0")) << "a face of the solid does not come through:\n" << run.out;
  EXPECT_TRUE(back.read);
  EXPECT_EQ(back.solids, 1);
  EXPECT_TRUE(back.valid);
}

}  // namespace

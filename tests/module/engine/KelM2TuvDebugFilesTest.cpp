#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KelCatalogueRun.h"
#include "KelM2TuvSwitchSnapshot.h"
#include "KelM2TuvVars.h"
#include "KelModelCatalogue.h"
#include "KelTestWorkFolder.h"
#include "KelTrace.h"
#include "KelXlatorDebugDir.h"
#include "KelXlatorTrace.h"

// The debug files of a transfer go under the debug directory and nowhere else: the directory
// is made when missing, and one that cannot be made is said on the error channel.
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    names.push_back(fs::relative(entry.path(), folder).string());
  return names;
}

bool SavedBodyIn(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("M2Tuv_Body", 0) == 0) return true;
  return false;
}

// The catalogue's cube transferred with its body saved on request; answers what the error
// channel said.
std::string TransferTheCubeSavingItsBody(const std::string& debugDir) {
  setenv(KelXlatorDebugDir::EnvironmentName, debugDir.c_str(), 1);
  KelM2TuvSwitchSnapshot switches;
  std::string said;
  KelXlatorDebugDir::GetErrorTrace().GetSysTrace()->SetCapture(&said);
  KelM2TuvVars::KelM2TuvSAVEBODY = 1;
  {
    KelCatalogueRun run(KelFindCatalogueModel("cube")->build);
    EXPECT_EQ(run.buildError, "");
    run.Run();
    EXPECT_TRUE(run.answered);
    EXPECT_EQ(run.model.GetFaces().size(), 6u);
    for (const KelMMMFace* face : run.model.GetFaces()) EXPECT_TRUE(run.InResult(face));
  }
  KelXlatorDebugDir::GetErrorTrace().GetSysTrace()->SetCapture(nullptr);
  return said;
}

// A debug directory that does not exist yet is made, with its parents; the saved body is its
// only file, under a name made of the body's tag and the object's identity cleaned of the
// parentheses and blanks that a file name should not hold.
TEST(KelM2TuvDebugFiles, TheSavedBodyGoesIntoTheDebugDirectoryMadeForIt) {
  const fs::path folder = KelTestWorkFolder();
  const fs::path debug = folder / "asked" / "for";
  EXPECT_EQ(TransferTheCubeSavingItsBody(debug.string()), "");
  const std::vector<std::string> saved = NamesIn(debug);
  ASSERT_EQ(saved.size(), 1u);
  const std::string& name = saved[0];
  EXPECT_EQ(name.rfind("M2Tuv_Body", 0), 0u) << name;
  EXPECT_NE(name.find("_KelM2TuvSAVEBODY.brep"), std::string::npos) << name;
  EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-."), std::string::npos)
      << name;
  EXPECT_GT(fs::file_size(debug / name), 0u);
  // Nothing beside it, nor in the current folder.
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"asked", "asked/for", "asked/for/" + name}));
  EXPECT_FALSE(SavedBodyIn(fs::current_path()));
}

// A debug directory that cannot be made (below a plain file) is said once on the error channel,
// and the save goes nowhere else.
TEST(KelM2TuvDebugFiles, ADebugDirectoryThatCannotBeMadeIsSaidAndNothingGoesElsewhere) {
  const fs::path folder = KelTestWorkFolder();
  std::ofstream(folder / "plain") << "a file, not a folder";
  const fs::path debug = folder / "plain" / "below";
  const std::string said = TransferTheCubeSavingItsBody(debug.string());
  EXPECT_NE(said.find("the debug directory \"" + debug.string() + "\" cannot be made"), std::string::npos) << said;
  // Once for the directory, whatever else is written there afterwards.
  EXPECT_EQ(TransferTheCubeSavingItsBody(debug.string()), "");
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"plain"}));
  EXPECT_FALSE(SavedBodyIn(fs::current_path()));
}

}  // namespace

#include "KelTestWorkFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The case's folder, once made; inherited by the case's child processes.
constexpr const char* FolderVariable = "KEL_TEST_WORK_FOLDER";
const char* const Redirected[] = {"KEL_DEBUG_DIR", "TMPDIR"};

std::string CaseName() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "NoTestCase";
  // Parameterised names hold '/'.
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// Makes each case's folder as the case starts, and gives the variables back as they were
// when it ends, for the next case of the same process.
class WorkFolderListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    if (std::getenv(FolderVariable)) return;  // a child process: its case's folder holds
    for (int i = 0; i < 2; ++i) {
      const char* value = std::getenv(Redirected[i]);
      _saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    _made = true;
    const std::string folder = KelTestWorkFolder();
    for (const char* name : Redirected) setenv(name, folder.c_str(), 1);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (!_made) return;
    _made = false;
    unsetenv(FolderVariable);
    for (int i = 0; i < 2; ++i) {
      if (_saved[i])
        setenv(Redirected[i], _saved[i]->c_str(), 1);
      else
        unsetenv(Redirected[i]);
    }
  }

 private:
  bool _made = false;
  std::optional<std::string> _saved[2];
};

}  // namespace

std::string KelTestWorkFolder() {
  namespace fs = std::filesystem;
  if (const char* made = std::getenv(FolderVariable)) return made;
  const std::string folder = (fs::current_path() / CaseName()).string();
  // What an earlier run left would prove nothing.
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  EXPECT_FALSE(error) << "cannot make the test's folder " << folder << ": " << error.message();
  setenv(FolderVariable, folder.c_str(), 1);
  return folder;
}

// Installed before main, as the sanitizer defaults are: the support library's users ask the
// linker for this symbol, so that every test program has the listener.
extern "C" const bool kel_test_work_folder_listener = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new WorkFolderListener);
  return true;
}();

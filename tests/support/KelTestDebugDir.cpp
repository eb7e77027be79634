/*
 * Gives a test its own debug folder, points the library's environment variable at it, and removes
 * the folder with its contents at the end.
 */
#include "KelTestDebugDir.h"

#include <cstdlib>
#include <filesystem>

#include "KelTestTextFile.h"
#include "KelTestWorkFolder.h"

namespace fs = std::filesystem;

KelTestDebugDir::KelTestDebugDir() : path((fs::path(KelTestWorkFolder()) / "debug").string()) {
  fs::create_directories(path);
  setenv("KEL_DEBUG_DIR", path.c_str(), 1);
}

KelTestDebugDir::~KelTestDebugDir() {
  // Taking an error code keeps remove_all from throwing inside a destructor.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// Lists one level only, in no fixed order.
std::vector<std::string> KelTestDebugDir::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
  return names;
}

// An empty part matches if the folder holds at least one entry.
bool KelTestDebugDir::HasFileNamed(const std::string& part) const {
  for (const std::string& name : Files())
    if (name.find(part) != std::string::npos) return true;
  return false;
}

std::string KelTestDebugDir::Read(const std::string& name) const {
  return KelTestReadTextFile((fs::path(path) / name).string());
}

#pragma once
#include <string>
#include <vector>

// The debug files written under a directory "debug" in the case's own folder: the debug
// directory (KEL_DEBUG_DIR) while it lives, removed with what it holds when it goes.
struct KelTestDebugDir {
  std::string path;
  KelTestDebugDir();
  ~KelTestDebugDir();
  KelTestDebugDir(const KelTestDebugDir&) = delete;
  KelTestDebugDir& operator=(const KelTestDebugDir&) = delete;
  // The names of the files written there.
  std::vector<std::string> Files() const;
  bool HasFileNamed(const std::string& part) const;
  // The content of a file written there, empty when there is none.
  std::string Read(const std::string& name) const;
};

#include "KelXlatorDebugDir.h"

#include "KelGetEnv.h"

std::string KelXlatorDebugDir::GetDirectory() {
  const char* dir = KelGetEnv(EnvironmentName);
  return (dir && *dir) ? std::string(dir) : std::string(".");
}

std::string KelXlatorDebugDir::CleanFileName(const char* name) {
  std::string cleaned;
  if (!name) return cleaned;
  for (const char* c = name; *c; ++c) {
    if (*c == '/' || *c == '\\') {
      cleaned += '_';
    } else if (c[0] == '.' && c[1] == '.') {
      cleaned += '_';
      ++c;
    } else {
      cleaned += *c;
    }
  }
  return cleaned;
}

std::string KelXlatorDebugDir::PathOf(const char* name) {
  std::string file = CleanFileName(name);
  if (file.empty()) return file;
  std::string dir = GetDirectory();
  if (dir.back() != '/') dir += '/';
  return dir + file;
}

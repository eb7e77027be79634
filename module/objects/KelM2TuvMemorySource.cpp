/*
 * Takes memory figures from text files of "key: value unit" lines. Read scans a file afresh for
 * each figure, so nothing is cached and figures of one result may differ slightly in time.
 */
#include "KelM2TuvMemorySource.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// "<key>: <value> kB" lines; the value in bytes, 0 when the key is absent or unreadable.
int64_t ReadKilobytes(const std::string& path, const char* key) {
  // A file that cannot be opened yields no line, so the answer falls through to 0.
  std::ifstream in(path);
  const std::string wanted = std::string(key) + ":";
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, unit;
    int64_t value = 0;
    // The extracted word includes the colon and is compared whole, so a longer key with the same
    // beginning does not match.
    if (!(fields >> name) || name != wanted) continue;
    // The upper bound keeps the multiplication by 1024 below from overflowing.
    if (!(fields >> value) || value < 0 || value > INT64_MAX / 1024) return 0;
    fields >> unit;
    // "MemTotal: 16 kB" gives 16384; without the kB unit the number is returned as it stands.
    return unit == "kB" ? value * 1024 : value;
  }
  return 0;
}

}  // namespace

double KelM2TuvMemoryFigures::UsedShare() const {
  // Avoids a division by zero; a total of 200 with 50 available gives 75.
  if (total <= 0) return 0.0;
  return static_cast<double>(Used()) * 100.0 / static_cast<double>(total);
}

KelM2TuvMemorySource::KelM2TuvMemorySource(const char* meminfoPath, const char* statusPath)
    : _meminfoPath(meminfoPath ? meminfoPath : ""), _statusPath(statusPath ? statusPath : "") {}

KelM2TuvMemoryFigures KelM2TuvMemorySource::Read() const {
  KelM2TuvMemoryFigures figures;
  figures.total = ReadKilobytes(_meminfoPath, "MemTotal");
  figures.available = ReadKilobytes(_meminfoPath, "MemAvailable");
  figures.processVirtual = ReadKilobytes(_statusPath, "VmSize");
  figures.processResident = ReadKilobytes(_statusPath, "VmRSS");
  return figures;
}

void* KelM2TuvMemorySource::Allocate(size_t bytes) { return std::malloc(bytes); }

void KelM2TuvMemorySource::Free(void* block) { std::free(block); }

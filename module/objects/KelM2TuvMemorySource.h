#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What the memory guard measures, in bytes; 0 for a figure that could not be read.
//
// The guard works on the memory of the machine the process runs on, the place where a
// shortage shows on Linux: a 64-bit process's address space has no limit worth a ratio.
//   total            MemTotal of /proc/meminfo: the guard's total memory
//   available        MemAvailable of /proc/meminfo: the guard's available ("free") memory;
//                    used is total - available, and the used share, the memory load, is
//                    used * 100 / total
//   processVirtual   VmSize of /proc/self/status: the process's own virtual size
//   processResident  VmRSS of /proc/self/status: what of it is resident
struct KelM2TuvMemoryFigures {
  int64_t total = 0;
  int64_t available = 0;
  int64_t processVirtual = 0;
  int64_t processResident = 0;

  int64_t Used() const { return total - available; }
  // Percent; 0 when the total is unknown.
  double UsedShare() const;
};

// Where the memory guard reads its figures and allocates its probe block. This one reads the
// two Linux files (the paths are given so that other files can stand in for them); a test
// derives its own to play a shortage.
class KelM2TuvMemorySource {
 public:
  explicit KelM2TuvMemorySource(const char* meminfoPath = "/proc/meminfo",
                                const char* statusPath = "/proc/self/status");
  virtual ~KelM2TuvMemorySource() = default;

  virtual KelM2TuvMemoryFigures Read() const;
  // Null when the block cannot be had.
  virtual void* Allocate(size_t bytes);
  virtual void Free(void* block);

 private:
  std::string _meminfoPath;
  std::string _statusPath;
};

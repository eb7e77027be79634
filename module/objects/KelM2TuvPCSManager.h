#pragma once

class KelM2TuvMemorySource;
class KelM2TuvObject;

// The memory guard. Before a costly step (a face's level, a shell's level loop, a surface's
// conversion) the migration asks CheckMemory whether memory still suffices; when it does
// not, the internal error "LowMemoryERR_310" is registered for the object in its engine's
// interrupt register and thrown, so that the transfer stops instead of failing face after
// face. Driven by switches: "KelM2TuvLowMemory" 0 off, 1 the ratio test, 2 the allocation
// probe, any other value only the forcing switch "KelM2TuvForceMemoryKO" ("ALL", "FAC",
// "SUR", "SHE"). The ratio, step and probe size are read once per process, on first use.
// The figures and the probe block come from a memory source (KelM2TuvMemorySource says how
// the Linux figures stand for the guard's).
//
// Byte counts are 64-bit throughout, and the probe size is bounded (ProbeMegabytesMin to
// ProbeMegabytesMax), so that a large "KelM2TuvSizeMemory" can neither overflow the block
// size nor ask for an absurd block.
class KelM2TuvPCSManager {
 public:
  static constexpr int ProbeMegabytesMin = 1;
  static constexpr int ProbeMegabytesMax = 1024;
  // The line of every throw of the guard.
  static constexpr int ThrowLine = 69;

  // Returns when memory suffices; otherwise throws. The object is the M face, M shell or M
  // surface about to be processed, or null.
  static void CheckMemory(KelM2TuvObject* object);
  static bool IsLowMemoryForced(KelM2TuvObject* object);
  static bool IsMemoryAvailable(KelM2TuvObject* object);
  static bool IsMemoryBlockAvailable(KelM2TuvObject* object);

  // The source the guard measures with (not owned); null gives back the system's.
  static void SetMemorySource(KelM2TuvMemorySource* source);
};

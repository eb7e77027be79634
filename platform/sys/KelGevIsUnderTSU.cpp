/*
 * Reads the harness's variables afresh at each call and turns an unset one into an empty string,
 * since std::string cannot be built from null.
 */
#include "KelGevIsUnderTSU.h"

#include "KelGetEnv.h"

namespace {
std::string Read(const char* name) {
  const char* value = KelGetEnv(name);
  return value ? value : "";
}
}  // namespace

std::string KelGevIsUnderTSU::GetOutput() { return Read(OutputVariable); }
std::string KelGevIsUnderTSU::GetFwName() { return Read(FrameworkVariable); }
std::string KelGevIsUnderTSU::GetTSUName() { return Read(NameVariable); }

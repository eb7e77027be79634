#include "KelMathDebug.h"

#include <cstdlib>

#include "KelGetEnv.h"

namespace {
int& DebugState() {
  static int state = -1;  // -1: not read yet
  return state;
}
}  // namespace

bool KelMathDebug::IsActive() {
  int& state = DebugState();
  if (state < 0) {
    const char* value = KelGetEnv(EnvironmentName);
    state = (value && *value && std::atoi(value) != 0) ? 1 : 0;
  }
  return state == 1;
}

void KelMathDebug::SetActive(bool active) { DebugState() = active ? 1 : 0; }

int KelMathDebug::GetInt(const char* name) {
  if (!IsActive()) return 0;
  const char* value = KelGetEnv(name);
  return value ? std::atoi(value) : 0;
}

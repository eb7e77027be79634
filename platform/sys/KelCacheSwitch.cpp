/*
 * Holds the switch in one static int, -1 until it is first asked or set; a SetOn before that keeps
 * the environment from being read.
 */
#include "KelCacheSwitch.h"

#include <cstring>

#include "KelGetEnv.h"

namespace {
int& CacheState() {
  static int state = -1;  // -1: not read yet
  return state;
}
}  // namespace

bool KelCacheSwitch::IsOn() {
  int& state = CacheState();
  if (state < 0) {
    const char* value = KelGetEnv(EnvironmentName);
    // Unset, empty or "0" gives 1, caches on; "1" or "no" gives 0.
    state = value && *value && std::strcmp(value, "0") != 0 ? 0 : 1;
  }
  return state == 1;
}

void KelCacheSwitch::SetOn(bool on) { CacheState() = on ? 1 : 0; }

#include "KelMathDebug.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "KelGetEnv.h"

namespace {
int& DebugState() {
  static int state = -1;  // -1: not read yet
  return state;
}

// The leading integer of an environment value, read as atoi reads it (blanks, sign, digits;
// 0 when there are none), but a number beyond int answers false where atoi's answer would be
// undefined: the value comes from outside.
bool ReadLeadingInt(const char* text, int& value) {
  errno = 0;
  char* end = nullptr;
  const long read = std::strtol(text, &end, 10);
  if (errno == ERANGE || read < INT_MIN || read > INT_MAX) return false;
  value = static_cast<int>(read);
  return true;
}
}  // namespace

bool KelMathDebug::IsActive() {
  int& state = DebugState();
  if (state < 0) {
    const char* value = KelGetEnv(EnvironmentName);
    int read = 0;
    // A number too large for int is still not 0.
    state = (value && *value && (!ReadLeadingInt(value, read) || read != 0)) ? 1 : 0;
  }
  return state == 1;
}

void KelMathDebug::SetActive(bool active) { DebugState() = active ? 1 : 0; }

int KelMathDebug::GetInt(const char* name) {
  if (!IsActive()) return 0;
  const char* value = KelGetEnv(name);
  int read = 0;
  return value && ReadLeadingInt(value, read) ? read : 0;
}

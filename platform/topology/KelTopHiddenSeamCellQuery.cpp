/*
 * Reads an environment variable on the first call and gives that same answer from then on.
 */
#include "KelTopHiddenSeamCellQuery.h"

#include <cstring>

#include "KelGetEnv.h"

bool KelTopHiddenSeamCellQuery::IsActive(const KelGeoFactory*) {
  static const bool active = [] {
    const char* value = KelGetEnv("KelTopHiddenSeamCell");
    return value && *value && std::strcmp(value, "0") != 0;
  }();
  return active;
}

#include "KelGeoTypeCodes.h"

bool KelIsTypeCodeOf(unsigned int code, unsigned int kind) {
  const unsigned int depth = code & 0xFu, kindDepth = kind & 0xFu;
  if (kindDepth == 0 || kindDepth > depth || depth > 7) return false;
  // Keep the kind's depth - 1 path digits, counted from the top of the six path digits.
  const unsigned int pathDigits = kindDepth - 1;
  const unsigned int pathMask = pathDigits == 0 ? 0u : (0xFFFFFFu << (4 * (7 - pathDigits))) & 0xFFFFFF0u;
  return ((code & pathMask) | kindDepth) == kind;
}

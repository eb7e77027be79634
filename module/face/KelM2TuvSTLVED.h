#pragma once
#include <memory>

#include "KelM2TuvObjects.h"

// The v-edge lists of the patches of a face during its level 6: list k holds the face's
// v-edges on the patch of index k = i * nv + j, loop after loop. The lists do not own their
// v-edges (the M edges do).
struct STLVED_t {
  explicit STLVED_t(int n) : lists(new KelM2TuvObjects[n > 0 ? n : 0]), size(n > 0 ? n : 0) {}
  std::unique_ptr<KelM2TuvObjects[]> lists;
  int size;
  // Null outside the table.
  KelM2TuvObjects* List(int k) const { return k >= 0 && k < size ? &lists[k] : nullptr; }
};

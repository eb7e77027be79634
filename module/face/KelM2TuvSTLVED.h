#pragma once
#include <cstdint>
#include <memory>

#include "KelM2TuvObjects.h"

class KelM2TuvVEdge;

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

// What the test of v-edges confused on one patch border answers.
enum M2Tuvkpconfpc_t : int32_t {
  M2TuvkpconfpcNone = 0,  // not two confused groups on one border (or one v-edge of them deleted)
  M2TuvkpconfpcTwo = 1,   // two confused v-edges, the patch's only two
  M2TuvkpconfpcMore = 2   // more than two confused v-edges
};

// A group of v-edges and the v-edge just outside it in the face's chain, on the outside
// v-edge's only patch. Nothing is owned.
struct M2TuvVEPatchLink_t {
  int patchIndex = -1;
  KelM2TuvVEdge* outside = nullptr;
  KelM2TuvVEdge* inside = nullptr;
};

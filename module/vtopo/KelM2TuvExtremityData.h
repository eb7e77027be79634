#pragma once
#include "KelM2TuvPatchParam.h"

class KelM2TuvEdge;
class KelM2TuvLoop;
class KelM2TuvVEdge;

// One side of a cut in a chain of v-edges: the loop, the M edge and the v-edge that end or
// start there, and where the point lies on the patch grid. The edge may stay null, the pair
// then reads it from the v-edge. Nothing here is owned.
class KelM2TuvExtremityData {
 public:
  KelM2TuvExtremityData() = default;
  virtual ~KelM2TuvExtremityData() = default;
  KelM2TuvExtremityData(const KelM2TuvExtremityData&) = default;
  KelM2TuvExtremityData& operator=(const KelM2TuvExtremityData&) = default;

  // The edge, or the M edge of the v-edge when it is null.
  KelM2TuvEdge* GetResolvedEdge() const;

  KelM2TuvLoop* loop = nullptr;
  KelM2TuvEdge* edge = nullptr;
  KelM2TuvVEdge* vedge = nullptr;
  KelM2TuvPatchParam patchParam;
};

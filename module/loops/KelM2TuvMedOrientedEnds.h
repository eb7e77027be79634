#pragma once
#include "KelM2TuvPatchParam.h"
#include "KelMathPoint.h"

class KelM2TuvEdge;
class KelM2TuvLoop;
class KelM2TuvPatch;
class KelM2TuvVEdge;

// The two ends of one MED as a loop runs along it, with everything the loop's side checks
// read of them: the first and last v-edge in the loop's direction, the patch and patch
// parameter of each end and its 3D point. A value: it owns nothing.
class KelM2TuvMedOrientedEnds {
 public:
  struct End {
    KelM2TuvVEdge* _ved = nullptr;
    KelM2TuvPatch* _patch = nullptr;
    KelM2TuvPatchParam _ppm;
    KelMathPoint _mpt;
  };

  // Without MED or loop both ends stay empty; otherwise the MED must have its v-edges.
  KelM2TuvMedOrientedEnds(KelM2TuvEdge* med = nullptr, KelM2TuvLoop* loop = nullptr);

  // One trace line: the prefix, the MED, then each end's v-edge, surface parameter and point.
  void Dump(const char* prefix) const;

  // Entry 0 the start, entry 1 the end, in the loop's direction.
  End _megoe[2];
  KelM2TuvEdge* _med = nullptr;
};

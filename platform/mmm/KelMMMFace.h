#pragma once
#include "KelMMMObject.h"

class KelMMMLoop;
class KelMMMSurface;

// An M face: its loops, the outer one first, on a surface with the face's orientation on it
// (1 or -1).
class KelMMMFace : public KelMMMObject {
 public:
  KelMMMFace(KelMMMEngine* engine, std::uint64_t key);

  bool AddLoop(KelMMMLoop* loop);
  bool SetSurface(KelMMMSurface* surface, int orientation);
  bool GetLoops(KelMMMObjects& loops) const;
};

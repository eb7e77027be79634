#pragma once
#include "KelMMMObject.h"

class KelMMMVolume;

// An M lump: the volumes of one connected piece of a body.
class KelMMMLump : public KelMMMObject {
 public:
  KelMMMLump(KelMMMEngine* engine, std::uint64_t key);

  bool AddVolume(KelMMMVolume* volume);
  bool GetVolumes(KelMMMObjects& volumes) const;
};

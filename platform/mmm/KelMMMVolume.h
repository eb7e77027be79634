#pragma once
#include "KelMMMObject.h"

class KelMMMShell;

// An M volume: the shells that bound one region of a lump, the outer one first.
class KelMMMVolume : public KelMMMObject {
 public:
  KelMMMVolume(KelMMMEngine* engine, std::uint64_t key);

  bool AddShell(KelMMMShell* shell);
  bool GetShells(KelMMMObjects& shells) const;
};

#pragma once
#include "KelMMMObject.h"

class KelMMMLump;
class KelMMMShell;
class KelMMMWire;

// An M body: the lumps, shells and wires of one transfer.
class KelMMMBody : public KelMMMObject {
 public:
  KelMMMBody(KelMMMEngine* engine, std::uint64_t key);

  bool AddLump(KelMMMLump* lump);
  bool AddShell(KelMMMShell* shell);
  bool AddWire(KelMMMWire* wire);
  // Append the body's M objects of each kind, in the order they were added.
  bool GetLumps(KelMMMObjects& lumps) const;
  bool GetShells(KelMMMObjects& shells) const;
  bool GetWires(KelMMMObjects& wires) const;
};

#pragma once
#include <cstdint>

#include "KelM2TuvObject.h"
#include "KelM2TuvSideMask.h"

class KelHashTable;
class KelM2TuvPatch;
class KelM2TuvSurface;
class KelSurface;

// 1: the patch array alone; 2: the array and a hash table from host surface to patch.
enum KelM2TuvPatchServiceType : int { KelM2TuvPatchServiceNone = 0, KelM2TuvPatchArray = 1, KelM2TuvPatchHTable = 2 };

// The patches of one surface: the nu x nv grid built on its C2 pieces (patch (i, j) at index
// i * nv + j), the table that finds the patch of a host surface, and the degenerated bounds of
// the whole surface (bound 0 is side 0 of column 0, bound 1 side 1 of row nu - 1, bound 2 side 2
// of column nv - 1, bound 3 side 3 of row 0). Owned by its surface; owns its patches.
class KelM2TuvPatchService : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvPatchService)

 public:
  KelM2TuvPatchService(KelM2TuvEngine* engine, KelM2TuvSurface* surface);
  ~KelM2TuvPatchService() override;
  KelM2TuvPatchService(const KelM2TuvPatchService&) = delete;
  KelM2TuvPatchService& operator=(const KelM2TuvPatchService&) = delete;

  void TraceData(KelUnicodeString& text) const override;

  // Deletes the patches and the table; the grid becomes 0 x 0.
  void Clear();
  // surfaces: the nu x nv pieces in grid order.
  void Make(int type, KelSurface* const* surfaces, int nu, int nv);

  KelM2TuvSurface* GetSurface() const { return _surface; }
  int GetNu() const { return _nu; }
  int GetNv() const { return _nv; }
  int GetType() const { return _type; }
  int GetHashFactor() const { return _hashFactor; }
  const KelHashTable* GetHashTable() const { return _table; }
  bool HasDegeneratedPatch() const { return _hasDegeneratedPatch; }

  // Null out of range, with an error trace line.
  KelM2TuvPatch* GetPatchFromCoord(int i, int j) const;
  KelM2TuvPatch* GetPatchFromIndex(int k) const;
  // -1 for a null patch.
  int GetPatchIndex(const KelM2TuvPatch* patch) const;
  // The patch made on the host surface; null without table or when none.
  KelM2TuvPatch* FindPatchByKey(const KelSurface* surface) const;
  KelM2TuvPatch* GetPatchFromKey(const KelSurface* surface, int& row, int& column) const;

  unsigned char GetDegenBounds() const { return _degenBounds; }
  bool IsBoundDegenerated(int side) const { return IsDegenSideInMask(_degenBounds, side); }
  bool HasBoundDegenerated() const { return HasDegenSide(_degenBounds); }
  // The table's statistics on the main trace.
  void DumpStats() const;

 private:
  void MakePatchArray(KelSurface* const* surfaces, int nu, int nv);
  void MakePatchHTable(KelSurface* const* surfaces, int nu, int nv);
  void ComputeDegenBounds();

  KelM2TuvSurface* _surface;  // the owner
  KelHashTable* _table = nullptr;  // owned; type 2 only
  int _hashFactor = 1;
  KelM2TuvPatch** _patches = nullptr;  // owned, with the patches
  int _nu = 0;
  int _nv = 0;
  int _type = KelM2TuvPatchServiceNone;
  bool _hasDegeneratedPatch = false;
  unsigned char _degenBounds = KelM2TuvSideMaskNotComputed;
};

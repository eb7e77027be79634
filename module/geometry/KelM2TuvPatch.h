#pragma once
#include "KelM2TuvObject.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvSideMask.h"

class KelM2TuvPatchService;
class KelSurface;

// One C2 piece of a surface's grid: its host surface (one reference held), its row along U and
// column along V, which of its sides are shrunk to a point (degenerated) and which lie on a
// seam of the closed surface. Patches live as long as their patch service.
class KelM2TuvPatch : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvPatch)

 public:
  // Computes the degenerated sides, which needs the global surface utility and the surface's
  // factory; without them no side is degenerated.
  KelM2TuvPatch(KelM2TuvEngine* engine, KelSurface* surface, int row, int column, KelM2TuvPatchService* service);
  ~KelM2TuvPatch() override;

  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override;

  KelSurface* GetSurface() const { return _surface; }
  KelM2TuvPatchService* GetPatchService() const { return _service; }
  int GetRow() const { return _row; }
  int GetColumn() const { return _column; }

  // The surface's comparison of the two parameters (0 when it cannot tell them apart); both
  // must be computed and on the same host surface, else "MiscErrorERR_300".
  static int Compare(const KelM2TuvPatchParam& pp1, const KelM2TuvPatchParam& pp2);
  // The corners of the surface's limits: low (sides 0 and 3) and high (sides 2 and 1).
  void GetPPMin(KelM2TuvPatchParam& pp);
  void GetPPMax(KelM2TuvPatchParam& pp);
  // Halfway between two parameters of one patch, inside; else "MiscErrorERR_300".
  static void GetPPMiddle(const KelM2TuvPatchParam& pp1, const KelM2TuvPatchParam& pp2, KelM2TuvPatchParam& pp);
  // The corner a corner position names; any other position leaves pp untouched.
  void GetBorderParam(KelM2TuvPatchPosition position, KelM2TuvPatchParam& pp);

  unsigned char GetDegenSides() const { return _degenSides; }
  bool IsSideDegenerated(int side) const { return IsDegenSideInMask(_degenSides, side); }
  bool HasDegenSide() const { return ::HasDegenSide(_degenSides); }
  // Sides 0 to 3; 4 answers false, any other code is fatal.
  bool IsSideOnSeam(int side) const;
  // Sides 0 to 3 only; any other code is fatal.
  void SetSideOnSeam(int side, bool on);
  unsigned char GetSidesOnSeam() const { return _sidesOnSeam; }
  // "SideOnSeam=" and the digits of the on-seam mask.
  int AddStrSideOnSeam(KelUnicodeString& text) const;

 private:
  static constexpr unsigned char OnSeamNotComputed = 16;
  bool ComputeDegenSides();

  KelM2TuvPatchService* _service;  // the owner
  KelSurface* _surface;
  int _row;
  int _column;
  unsigned char _degenSides = KelM2TuvSideMaskNotComputed;
  unsigned char _sidesOnSeam = OnSeamNotComputed;
};

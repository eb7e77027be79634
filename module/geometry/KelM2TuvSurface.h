#pragma once
#include <cstdint>
#include <memory>

#include "KelListPtrs.h"
#include "KelM2TuvMask.h"
#include "KelM2TuvMigrObject.h"

class KelMMMSurface;
class KelMMMSurfConverter;
class KelM2TuvPatchService;

// The implementation object of an M surface: the grid of nu x nv C2 host surfaces (the
// pieces) that stands for it, piece (i, j) at position i * nv + j + 1, with the orientation
// the M model gives, its closure marks, the confusion flags of the grid's opposite bounds and
// the patch service built on the grid. The grid is asked of the M surface once; the pieces
// live in the host factory.
class KelM2TuvSurface : public KelM2TuvMigrObject {
  KEL_DECLARE_CLASS(KelM2TuvSurface)

 public:
  KelM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurface* msurface, uint64_t key);
  ~KelM2TuvSurface() override;

  // Object record (KelM2TuvGeometryRecord.cpp); converters keep it.
  // No list is read for a grid below one piece, as none is written.
  void Stream(KelGevStream& stream) override;
  void Unstream(KelGevStream& stream, KelMMMEngine* engine) override;
  // Replay checks: valid when it holds a grid of host surfaces; its geometry is its pieces,
  // converted first when there are none.
  int CheckMObject() override;
  void GetGevGeometry(KelListPtrKelGeometry& geometries) override;

  void Save() override;
  // A surface outside any face becomes a skin shell of the target.
  void Migrate(KelBody* target) override;
  // The pieces, the grid and the orientation. A host error of the M surface makes this object
  // unsuccessful; no piece then throws "InvalidInputFaceERR_416".
  virtual void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation);

  // Appends the pieces, converting first when there are none.
  void GetAvailableGeometry(KelListPtrKelSurface& surfaces);
  int GetNu() const { return _nu; }
  int GetNv() const { return _nv; }
  short GetOrientation() const { return _orientation; }

  int GetClosureOnU() const { return _marks.Get(ClosedU) == 1 ? 1 : 0; }
  int GetClosureOnV() const { return _marks.Get(ClosedV) == 1 ? 1 : 0; }
  void SetClosureOnU() { _marks.Set(ClosedU, 1); }
  void SetClosureOnV() { _marks.Set(ClosedV, 1); }
  bool IsSwitchedToExplicitGeometry() const { return _marks.Get(Explicit) == 1; }
  void SetSwitchedToExplicitGeometry(bool switched) { _marks.Set(Explicit, switched ? 1 : 0); }

  // The flag of row i (column j); an index outside the grid, or flags not computed yet, go to
  // the host's null trap.
  short IsConfusedU(int i) const;
  short IsConfusedV(int j) const;
  // iso 2: every row's flag is set; iso 1: every column's. True for another iso.
  bool IsPeriodicAlong(int iso) const;

  KelM2TuvPatchService* GetPatchService() const { return _patchService; }
  bool HasBoundDegenerated() const;
  // Builds the patch service once, of the type chosen by "KelM2TuvHPatch".
  void MakePatch();
  // Rebuilds the patch service of the type; type 0 is an internal error.
  void MakePatch(int type);
  // Forgets the service without deleting it.
  void InitSPatch() { _patchService = nullptr; }
  void DeleteSPatch();
  // The confusion flags of the grid's bounds and the seam sides of its patches.
  void SetSurfacesRevolution();
  void CheckSurfaces();
  void DumpPatchStats() const;

 protected:
  int CheckSurfaces(const char* what);

  KelM2TuvSurface(KelM2TuvEngine* engine, KelMMMSurfConverter* mconverter, uint64_t key);

  // The piece list, the grid and the orientation as they stand.
  void CopyOut(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) const;

  int _nu = 0;
  int _nv = 0;
  KelListPtrKelSurface _surfaces;  // not owned
  short _orientation;

 private:
  enum Mark : unsigned char { ClosedU = 1, ClosedV = 2, Explicit = 4 };
  static short FlagOf(const std::unique_ptr<short[]>& flags, int count, int index);

  std::unique_ptr<short[]> _confusedU;  // nu flags; null until computed
  std::unique_ptr<short[]> _confusedV;  // nv flags; null until computed
  // The grid's sizes when the flags were computed: a grid converted again later (after a
  // conversion that gave none) must not read past them.
  int _confusedUCount = 0;
  int _confusedVCount = 0;
  KelM2TuvPatchService* _patchService = nullptr;  // owned
  KelM2TuvMask _marks;
};

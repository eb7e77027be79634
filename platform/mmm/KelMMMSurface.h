#pragma once
#include "KelMMMHeldGeometry.h"
#include "KelMMMObject.h"

// An M surface: a grid of nu x nv host surfaces of the caller, held with one reference each,
// with one orientation. The grid runs along u first: patch (i, j), from
// 0, is entry i * nv + j + 1 of the list. The module asks it once for its C2 form (MakeC2);
// a translator may derive from the class to convert in its own way.
class KelMMMSurface : public KelMMMObject {
 public:
  KelMMMSurface(KelMMMEngine* engine, std::uint64_t key);
  ~KelMMMSurface() override;

  void SetSurfaces(const KelListPtrKelSurface& surfaces, int nu, int nv);
  // A grid of one surface.
  void SetSurface(KelSurface* surface);
  void SetOrientation(short orientation) { _orientation = orientation; }
  const KelListPtrKelSurface& GetSurfaces() const { return _surfaces.Get(); }
  int GetNu() const { return _nu; }
  int GetNv() const { return _nv; }
  short GetOrientation() const { return _orientation; }

  // The surface's own conversion, called by the module: appends the C2 host surfaces of the
  // grid in the grid's order, and gives the grid's counts and the orientation. Throws a host
  // error when the surfaces cannot be converted.
  virtual void MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation);

  // Through the module: the C2 grid it keeps for this surface, converting it first.
  bool GetC2Surfaces(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation);
  bool SetClosureOnU();
  bool SetClosureOnV();

 protected:
  // For the converter, which makes an implementation object of its own kind.
  struct NoImplementation {};
  KelMMMSurface(KelMMMEngine* engine, NoImplementation);

 private:
  KelMMMHeldGeometry<KelSurface> _surfaces;
  int _nu = 0;
  int _nv = 0;
  short _orientation = 1;
};

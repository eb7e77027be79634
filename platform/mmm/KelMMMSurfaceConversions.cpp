#include <vector>

#include "KelFrFNurbsBipar.h"
#include "KelGeometricError.h"
#include "KelMMMEngine.h"
#include "KelMMMSurface.h"
#include "KelNullTrap.h"

// The grid held, each surface cut into its C2 pieces without moving it (the engine's grid of
// the surface, onto which the p-curves drawn on it come too). The pieces make one
// grid when every surface of a row of the grid is cut alike along u and every surface of a
// column alike along v; another grid is refused with a host error.
void KelMMMSurface::MakeC2(KelListPtrKelSurface& surfaces, int& nu, int& nv, short& orientation) {
  // The grid's sizes are the caller's: their product is taken wide, since in int it could
  // overflow and wrap onto the number of surfaces held.
  if (_nu < 1 || _nv < 1 || static_cast<long long>(_nu) * _nv != _surfaces.Size())
    KEL_GEOMETRIC_REQUEST_ERROR("M surface grid without its surfaces");
  struct Cut {
    std::vector<KelSurface*> pieces;
    int nu = 0, nv = 0;
  };
  std::vector<Cut> cuts(static_cast<size_t>(_nu * _nv));
  for (int k = 0; k < _nu * _nv; ++k) {
    KEL_NULLTRAP(_surfaces[k + 1]);
    Cut& cut = cuts[static_cast<size_t>(k)];
    // An M surface of no engine has no grid to share with its p-curves.
    cut.pieces = GetEngine() ? GetEngine()->C2GridOf(_surfaces[k + 1], cut.nu, cut.nv)
                             : KelFrFNurbsBipar::MakeC2Grid(_surfaces[k + 1], cut.nu, cut.nv);
  }
  auto at = [&](int i, int j) -> const Cut& { return cuts[static_cast<size_t>(i * _nv + j)]; };
  for (int i = 0; i < _nu; ++i)
    for (int j = 0; j < _nv; ++j)
      if (at(i, j).nu != at(i, 0).nu || at(i, j).nv != at(0, j).nv)
        KEL_GEOMETRIC_REQUEST_ERROR("M surface grid whose C2 pieces make no grid");
  int totalNu = 0, totalNv = 0;
  for (int i = 0; i < _nu; ++i) totalNu += at(i, 0).nu;
  for (int j = 0; j < _nv; ++j) totalNv += at(0, j).nv;
  // Row by row of the new grid: u outer, then v.
  for (int i = 0; i < _nu; ++i)
    for (int a = 0; a < at(i, 0).nu; ++a)
      for (int j = 0; j < _nv; ++j)
        for (int b = 0; b < at(0, j).nv; ++b) surfaces.Append(at(i, j).pieces[static_cast<size_t>(a * at(i, j).nv + b)]);
  nu = totalNu;
  nv = totalNv;
  orientation = _orientation;
}

/*
 * Keeps one grid of surface pieces per host surface, so that later conversions asking for the same
 * surface get the very same pieces.
 */
#include <unordered_map>
#include <vector>

#include "KelFrFNurbsBipar.h"
#include "KelMMMEngine.h"
#include "KelNullTrap.h"
#include "KelRef.h"
#include "KelSurface.h"

struct KelMMMEngine::C2Grids {
  struct Grid {
    KelRef<KelSurface> surface;  // so that its address names no other surface meanwhile
    std::vector<KelRef<KelSurface>> held;
    std::vector<KelSurface*> pieces;
    int nu = 0, nv = 0;
  };
  std::unordered_map<const KelSurface*, Grid> grids;
};

const std::vector<KelSurface*>& KelMMMEngine::C2GridOf(KelSurface* surface, int& nu, int& nv) {
  KEL_NULLTRAP(surface);
  if (!_c2Grids) _c2Grids = {new C2Grids, [](C2Grids* grids) { delete grids; }};
  auto found = _c2Grids->grids.find(surface);
  if (found == _c2Grids->grids.end()) {
    C2Grids::Grid grid;
    // Made before anything is stored: when this throws, the map has no entry for the surface and
    // the next call tries again.
    grid.pieces = KelFrFNurbsBipar::MakeC2Grid(surface, grid.nu, grid.nv);
    grid.surface = KelRef<KelSurface>(surface);
    for (KelSurface* piece : grid.pieces) grid.held.emplace_back(piece);
    // Later insertions may rehash the map but do not move its entries, so the references returned
    // earlier stay valid.
    found = _c2Grids->grids.emplace(surface, std::move(grid)).first;
  }
  nu = found->second.nu;
  nv = found->second.nv;
  return found->second.pieces;
}

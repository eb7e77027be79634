#pragma once
#include <vector>

#include "KelGevVirtual.h"
#include "KelRef.h"
#include "KelSurLimits.h"
#include "KelSurface.h"

// A grid of nbU x nbV surfaces, each with the limits in use, read as one surface of global
// parameters: cell (iu, iv) (0-based, iu along U) covers the global box that follows the
// cells before it in U and in V. A grid whose surfaces are parametrised end to end has
// global parameters equal to its surfaces' own. It holds a reference on each surface and
// belongs to whoever made it.
class KelMultiSurface : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelMultiSurface)
 public:
  KelMultiSurface(int nbU, int nbV);

  int GetNbU() const { return _nbU; }
  int GetNbV() const { return _nbV; }
  // An index out of the grid goes to the fatal routine.
  void SetSurface(int iu, int iv, KelSurface* surface, const KelSurLimits& limits);
  KelSurface* GetSurface(int iu, int iv) const;
  const KelSurLimits& GetSurfaceLimits(int iu, int iv) const;
  // The indexes of the surface in the grid; false when it is not in it.
  bool GetIndexesSurface(const KelSurface* surface, int& oIu, int& oIv) const;

  void SetClosure(bool closedU, bool closedV) { _closedU = closedU; _closedV = closedV; }
  bool IsClosedU() const { return _closedU; }
  bool IsClosedV() const { return _closedV; }

  // From the parameter of the surface at (iu, iv) to the global parameter, and back: the
  // global parameter goes to the cell that contains it (the last one on a shared boundary).
  KelSurParam ToGlobalParam(int iu, int iv, const KelSurParam& local) const;
  bool ToLocalParam(const KelSurParam& global, int& oIu, int& oIv, KelSurParam& oLocal) const;
  // The global limits of the whole grid.
  KelSurLimits GetGlobalLimits() const;

 private:
  struct Cell {
    KelRef<KelSurface> surface;
    KelSurLimits limits;
  };
  const Cell& At(int iu, int iv) const;
  // The global start of column iu (along U) and of row iv (along V), from the limits of the
  // cells of row 0 and column 0.
  double GlobalStartU(int iu) const;
  double GlobalStartV(int iv) const;
  int _nbU, _nbV;
  std::vector<Cell> _cells;
  bool _closedU = false, _closedV = false;
};

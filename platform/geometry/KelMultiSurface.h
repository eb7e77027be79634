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

  // The closure the owner knows (a periodic surface, whatever its patches look like); it
  // takes precedence over the geometry in the C0-closure test below.
  void SetClosure(bool closedU, bool closedV) {
    _closedU = closedU;
    _closedV = closedV;
    _closureSet = true;
  }
  bool IsClosedU() const { return _closedU; }
  bool IsClosedV() const { return _closedV; }

  // The C0-closure test along U (direction 0) or V (direction 1): whether the grid's
  // boundary at the low global parameter and the one at the high global parameter are the
  // same curve of space. oReport says where the answer comes from:
  //   -1  the closure was set by the owner (SetClosure), and the answer is that setting;
  //    0  the answer is read from the geometry: the boundary cells' surfaces are evaluated at
  //       the ends and the middle of each cell's side and compared within the resolution;
  //    1  the grid cannot tell (no cell, or a boundary cell without surface): false.
  bool IsC0Closed(int direction, int& oReport) const;
  bool IsC0ClosedU(int& oReport) const { return IsC0Closed(0, oReport); }
  bool IsC0ClosedV(int& oReport) const { return IsC0Closed(1, oReport); }

  // The middle of the global limits.
  KelSurParam GetGlobalCenter() const;
  // The point of space, and the first derivatives when asked, at a global parameter; false
  // when the parameter is outside the grid or its cell has no surface.
  bool EvalGlobal(const KelSurParam& global, KelMathPoint* oPoint, KelMathVector* oDu = nullptr,
                  KelMathVector* oDv = nullptr) const;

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
  bool _closureSet = false;
};

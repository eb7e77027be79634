/*
 * Lays a grid of limited surfaces out on one continuous parameter plane. The global starts are
 * sums of cell widths, read from row 0 for U and column 0 for V, and the conversions, global
 * limits and evaluation all build on them, so the other cells need matching widths. EvalGlobal
 * locates the cell, converts to its local parameter and evaluates its surface there. The closure
 * test compares opposite borders in space unless SetClosure has fixed the answer.
 */
#include "KelMultiSurface.h"

#include "KelGeoFactory.h"
#include "KelNullTrap.h"

KEL_IMPLEMENT_CLASS(KelMultiSurface, KelGevVirtual)

KelMultiSurface::KelMultiSurface(int nbU, int nbV)
    : _nbU(nbU > 0 ? nbU : 0), _nbV(nbV > 0 ? nbV : 0), _cells(static_cast<size_t>(_nbU * _nbV)) {}

const KelMultiSurface::Cell& KelMultiSurface::At(int iu, int iv) const {
  if (iu < 0 || iu >= _nbU || iv < 0 || iv >= _nbV)
    KelFatalErrorSimple("multi-surface index out of range", __FILE__, __LINE__);
  // Cells of one column iu lie together: in a grid of 2 x 3, cell (1, 2) is entry 1 * 3 + 2 = 5.
  return _cells[static_cast<size_t>(iu * _nbV + iv)];
}

void KelMultiSurface::SetSurface(int iu, int iv, KelSurface* surface, const KelSurLimits& limits) {
  Cell& cell = const_cast<Cell&>(At(iu, iv));
  cell.surface = KelRef<KelSurface>(surface);
  cell.limits = limits;
}

KelSurface* KelMultiSurface::GetSurface(int iu, int iv) const { return At(iu, iv).surface.Get(); }

const KelSurLimits& KelMultiSurface::GetSurfaceLimits(int iu, int iv) const { return At(iu, iv).limits; }

bool KelMultiSurface::GetIndexesSurface(const KelSurface* surface, int& oIu, int& oIv) const {
  // A surface held by several cells answers with the lowest iu, then the lowest iv. A null pointer
  // finds nothing, although cells not yet filled hold null.
  for (int iu = 0; iu < _nbU; ++iu)
    for (int iv = 0; iv < _nbV; ++iv)
      if (surface && At(iu, iv).surface.Get() == surface) {
        oIu = iu;
        oIv = iv;
        return true;
      }
  return false;
}

double KelMultiSurface::GlobalStartU(int iu) const {
  // Reading cell (0, 0) is fatal on an empty grid, so ToLocalParam and GetGlobalLimits test for
  // one before they come here.
  double u = At(0, 0).limits.GetLowU();
  for (int k = 0; k < iu; ++k) u += At(k, 0).limits.GetHighU() - At(k, 0).limits.GetLowU();
  return u;
}

double KelMultiSurface::GlobalStartV(int iv) const {
  double v = At(0, 0).limits.GetLowV();
  for (int k = 0; k < iv; ++k) v += At(0, k).limits.GetHighV() - At(0, k).limits.GetLowV();
  return v;
}

KelSurParam KelMultiSurface::ToGlobalParam(int iu, int iv, const KelSurParam& local) const {
  const KelSurLimits& limits = At(iu, iv).limits;
  // With U limits [0, 2] and [5, 8] on columns 0 and 1, column 1 starts at global 2, so its local
  // 6 becomes 2 + 6 - 5 = 3; ToLocalParam turns 3 back into 6.
  return {GlobalStartU(iu) + local.GetParamU() - limits.GetLowU(),
          GlobalStartV(iv) + local.GetParamV() - limits.GetLowV()};
}

bool KelMultiSurface::ToLocalParam(const KelSurParam& global, int& oIu, int& oIv, KelSurParam& oLocal) const {
  if (_nbU == 0 || _nbV == 0) return false;
  KelSurLimits all = GetGlobalLimits();
  if (!all.IsContaining(global)) return false;
  // The scan stops at the last column whose start is not above the parameter, so a shared boundary
  // goes to the higher cell, and the bound on oIu keeps the grid's far end in the last column.
  oIu = 0;
  while (oIu + 1 < _nbU && global.GetParamU() >= GlobalStartU(oIu + 1)) ++oIu;
  oIv = 0;
  while (oIv + 1 < _nbV && global.GetParamV() >= GlobalStartV(oIv + 1)) ++oIv;
  const KelSurLimits& limits = At(oIu, oIv).limits;
  oLocal.SetParam(global.GetParamU() - GlobalStartU(oIu) + limits.GetLowU(),
                  global.GetParamV() - GlobalStartV(oIv) + limits.GetLowV());
  return true;
}

KelSurLimits KelMultiSurface::GetGlobalLimits() const {
  if (_nbU == 0 || _nbV == 0) return {};
  return {GlobalStartU(0), GlobalStartU(_nbU - 1) + At(_nbU - 1, 0).limits.GetHighU() - At(_nbU - 1, 0).limits.GetLowU(),
          GlobalStartV(0), GlobalStartV(_nbV - 1) + At(0, _nbV - 1).limits.GetHighV() - At(0, _nbV - 1).limits.GetLowV()};
}

bool KelMultiSurface::IsC0Closed(int direction, int& oReport) const {
  if (_closureSet) {
    oReport = -1;
    return direction == 0 ? _closedU : _closedV;
  }
  oReport = 1;
  if (_nbU == 0 || _nbV == 0) return false;
  const bool alongU = direction == 0;
  const int sides = alongU ? _nbV : _nbU;
  bool closed = true;
  for (int k = 0; k < sides; ++k) {
    const Cell& first = alongU ? At(0, k) : At(k, 0);
    const Cell& last = alongU ? At(_nbU - 1, k) : At(k, _nbV - 1);
    if (!first.surface || !last.surface) return false;
    const KelGeoFactory* factory = first.surface->GetContainer();
    const double resolution = factory ? factory->GetResolution() : KelGetDefaultTolerance().GetResolution();
    // Ratios 0, 0.5 and 1 are taken within each cell's own limits, so the two sides may be
    // parametrised differently. After a mismatch the outer loop goes on without evaluating, since
    // a missing surface further along must still give report 1.
    for (int s = 0; s <= 2 && closed; ++s) {
      const double ratio = 0.5 * s;
      KelSurParam low, high;
      if (alongU) {
        const double vf = first.limits.GetLowV() + ratio * (first.limits.GetHighV() - first.limits.GetLowV());
        const double vl = last.limits.GetLowV() + ratio * (last.limits.GetHighV() - last.limits.GetLowV());
        low.SetParam(first.limits.GetLowU(), vf);
        high.SetParam(last.limits.GetHighU(), vl);
      } else {
        const double uf = first.limits.GetLowU() + ratio * (first.limits.GetHighU() - first.limits.GetLowU());
        const double ul = last.limits.GetLowU() + ratio * (last.limits.GetHighU() - last.limits.GetLowU());
        low.SetParam(uf, first.limits.GetLowV());
        high.SetParam(ul, last.limits.GetHighV());
      }
      const KelMathPoint a = first.surface->EvalPoint(low);
      const KelMathPoint b = last.surface->EvalPoint(high);
      const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
      if (dx * dx + dy * dy + dz * dz > resolution * resolution) closed = false;
    }
  }
  oReport = 0;
  return closed;
}

KelSurParam KelMultiSurface::GetGlobalCenter() const {
  const KelSurLimits all = GetGlobalLimits();
  return {0.5 * (all.GetLowU() + all.GetHighU()), 0.5 * (all.GetLowV() + all.GetHighV())};
}

bool KelMultiSurface::EvalGlobal(const KelSurParam& global, KelMathPoint* oPoint, KelMathVector* oDu,
                                 KelMathVector* oDv) const {
  int iu = 0, iv = 0;
  KelSurParam local;
  if (!ToLocalParam(global, iu, iv, local)) return false;
  const KelSurface* surface = At(iu, iv).surface.Get();
  if (!surface) return false;
  surface->Eval(local, oPoint, oDu, oDv);
  return true;
}

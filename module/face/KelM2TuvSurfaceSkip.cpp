/*
 * Finds the patches that a straight parameter segment crosses between its two end patches, and
 * appends a skip for each, with its entry and exit points and patch index. Crossings with row and
 * column borders are collected, sorted along the segment, then followed two by two to track the
 * current patch.
 */
#include "KelM2TuvSurfaceSkip.h"

#include <cmath>
#include <utility>
#include <vector>

#include "KelGeoFactory.h"
#include "KelIsoParameter.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvPatch.h"
#include "KelM2TuvPatchService.h"
#include "KelM2TuvSurface.h"
#include "KelNullTrap.h"
#include "KelSurface.h"
#include "KelTolerance.h"

// The list owns its skips: AddSkipsBetween allocates them and they are deleted here.
KelListPtrKelM2TuvSurfaceSkip::~KelListPtrKelM2TuvSurfaceSkip() {
  for (int i = 1; i <= Size(); ++i) delete (*this)[i];
}

bool KelM2TuvSurfaceSkip::IsFaceCandidate(const KelM2TuvFace* face) {
  if (!face) return false;
  // A 3 by 1 face passes this test, a 2 by 2 face does not.
  if (face->NBU() < 3 && face->NBV() < 3) return false;
  return !face->IsSurfaceClosedOn(KelIsoParamU) && !face->IsSurfaceClosedOn(KelIsoParamV);
}

namespace {
struct Crossing {
  double u, v;
  bool alongRows;
  int t;
};
int Sign(int x) { return (x > 0) - (x < 0); }
}  // namespace

void KelM2TuvSurfaceSkip::AddSkipsBetween(KelM2TuvFace* face, const KelM2TuvPatchParam& p,
                                          const KelM2TuvPatchParam& q, KelListPtrKelM2TuvSurfaceSkip& skips) {
  if (!face || !face->GetM2TuvSurface()) return;
  KelM2TuvPatchService* service = face->GetM2TuvSurface()->GetPatchService();
  if (!service) return;
  KelM2TuvPatch* pPatch = p.GetPatch();
  KelM2TuvPatch* qPatch = q.GetPatch();
  KEL_NULLTRAP(pPatch);
  KEL_NULLTRAP(qPatch);
  const int i0 = pPatch->GetRow(), j0 = pPatch->GetColumn(), i1 = qPatch->GetRow(), j1 = qPatch->GetColumn();
  const int nv = face->NBV();
  const double uP = p.GetSurParamRaw().GetParamU(), vP = p.GetSurParamRaw().GetParamV();
  const double dU = q.GetSurParamRaw().GetParamU() - uP, dV = q.GetSurParamRaw().GetParamV() - vP;
  KelGeoFactory* factory = face->GetFactory();
  const double eps = (factory ? factory->GetTolerance() : KelGetDefaultTolerance()).GetParametricEpsilon();
  const int si = Sign(i1 - i0), sj = Sign(j1 - j0);
  const int di = std::abs(i1 - i0), dj = std::abs(j1 - j0);

  std::vector<Crossing> crossings;
  // Runs from the row next to p's up to q's included, and not at all when the rows are equal.
  // Going up, a patch is entered by its low side, going down by its high side: from row 3 to row
  // 1, rows 2 and 1 are entered at their high U.
  for (int t = i0 + si; si != 0 && t != i1 + si; t += si) {
    KelM2TuvPatch* patch = service->GetPatchFromCoord(t, j0);
    KEL_NULLTRAP(patch);
    KelM2TuvPatchParam low, high;
    patch->GetPPMin(low);
    patch->GetPPMax(high);
    const double u = (si == 1 ? low : high).GetSurParamRaw().GetParamU();
    // v is read on the straight line: from (0, 0) with dU = 2 and dV = 1, u = 1 gives v = 0.5. A
    // dU below eps cannot serve as divisor, so v stays at vP.
    const double v = std::fabs(dU) < eps ? vP : vP + (u - uP) * dV / dU;
    crossings.push_back({u, v, true, t});
  }
  for (int t = j0 + sj; sj != 0 && t != j1 + sj; t += sj) {
    KelM2TuvPatch* patch = service->GetPatchFromCoord(i0, t);
    KEL_NULLTRAP(patch);
    KelM2TuvPatchParam low, high;
    patch->GetPPMin(low);
    patch->GetPPMax(high);
    const double v = (sj == 1 ? low : high).GetSurParamRaw().GetParamV();
    const double u = std::fabs(dV) < eps ? uP : uP + (v - vP) * dU / dV;
    crossings.push_back({u, v, false, t});
  }

  // Sorted along the direction with more crossings, in its own sense (a stable exchange sort).
  const bool byV = di <= dj;
  const int step = byV ? sj : si;
  auto key = [&](const Crossing& c) { return byV ? c.v : c.u; };
  for (size_t a = 0; a + 1 < crossings.size(); ++a)
    for (size_t b = 0; b + 1 < crossings.size() - a; ++b) {
      const bool swap = step >= 0 ? key(crossings[b]) > key(crossings[b + 1]) : key(crossings[b]) < key(crossings[b + 1]);
      if (swap) std::swap(crossings[b], crossings[b + 1]);
    }

  int row = i0, column = j0;
  // Each pair bounds the part of the segment inside one patch; the last crossing enters q's patch
  // and makes no skip. From patch (0, 0) to (2, 1), with crossings sorted as row 1, column 1, row
  // 2, skips are made for (1, 0) and (1, 1).
  for (size_t m = 0; m + 1 < crossings.size(); ++m) {
    const Crossing& c = crossings[m];
    const Crossing& d = crossings[m + 1];
    // row and column are set from t, not stepped, so the second crossing of a corner does not move
    // them twice.
    if (c.alongRows)
      row = c.t;
    else
      column = c.t;
    if (std::fabs(key(c) - key(d)) < eps) {
      // Through a patch corner: the other direction steps too, and no patch lies between.
      if (c.alongRows)
        column += sj;
      else
        row += si;
      continue;
    }
    KelM2TuvPatch* patch = service->GetPatchFromCoord(row, column);
    KEL_NULLTRAP(patch);
    KEL_NULLTRAP(patch->GetSurface());
    KelM2TuvPatchParam first(patch, {c.u, c.v}, KelM2TuvPatchPosition::GivenSides);
    KelM2TuvPatchParam second(patch, {d.u, d.v}, KelM2TuvPatchPosition::GivenSides);
    skips.Append(new KelM2TuvSurfaceSkip(first, second, row * nv + column));
  }
}

// The two ends of an open contour on its patch border.
#include "KelGetEnv.h"
#include "KelM2TuvExtremityPair.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvPatchParam.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelNullTrap.h"

namespace {

bool IsCrossingUnforced() {
  static const bool unforced = KelGetEnv("KelM2Tuv_UnforceCrossing") != nullptr;
  return unforced;
}

}  // namespace

// A crossing of the surface's seam found at the end only is imposed on the start as well, so
// that both ends are placed on the same side of the seam.
void KelM2TuvVContour::ComputeExtremities(KelM2TuvVEdge*& last, KelM2TuvPatchParam& end, KelM2TuvVEdge*& first,
                                          KelM2TuvPatchParam& start) {
  last = first = nullptr;
  if (!_vedges || _vedges->Size() == 0 || IsClosed()) return;
  KEL_NULLTRAP(_vface);
  KelM2TuvFace* face = _vface->GetMFace();
  KEL_NULLTRAP(face);
  auto* firstVEdge = static_cast<KelM2TuvVEdge*>((*_vedges)[1]);
  auto* lastVEdge = static_cast<KelM2TuvVEdge*>((*_vedges)[_vedges->Size()]);
  KelM2TuvVEdge* previous = firstVEdge->GetPrevInMFace(face);
  KelM2TuvVEdge* next = lastVEdge->GetNextInMFace(face);
  unsigned char crossA[2] = {0, 0};
  firstVEdge->ComputeObviousBorderParam(this, 0, previous, start, crossA[0], crossA[1]);
  const bool forced = !IsCrossingUnforced();
  unsigned char crossB[2] = {0, 0};
  if (forced) crossB[0] = crossA[0], crossB[1] = crossA[1];
  lastVEdge->ComputeObviousBorderParam(this, 1, next, end, crossB[0], crossB[1]);
  if (forced && ((crossB[0] && !crossA[0]) || (crossB[1] && !crossA[1])))
    firstVEdge->ComputeObviousBorderParam(this, 0, previous, start, crossB[0], crossB[1]);
  first = firstVEdge;
  last = lastVEdge;
}

void KelM2TuvVContour::MakeExtremities() {
  if (_extremities || !_vedges || _vedges->Size() == 0 || IsClosed()) return;
  KelM2TuvVEdge* last = nullptr;
  KelM2TuvVEdge* first = nullptr;
  KelM2TuvPatchParam end, start;
  ComputeExtremities(last, end, first, start);
  auto* pair = new KelM2TuvExtremityPair(this);
  pair->SetVEdges(last, first);
  pair->SetPatchParams(end, start);
  _extremities = pair;
}

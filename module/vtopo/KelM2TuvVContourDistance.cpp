#include "KelCrvParam.h"
#include "KelEdgeCurve.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVContour.h"
#include "KelM2TuvVEdge.h"
#include "KelM2TuvVFace.h"
#include "KelMathPoint.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"
#include "KelPointOnEdgeCurve.h"

namespace {

// The v-edge's end (or start) in the walking direction of the M face: its oriented end when
// the face runs it forwards, its oriented start otherwise. On a surface, the point of the
// v-edge's p-curve there at the parameter of the point on edge curve, when both exist.
KelMathPoint WalkingEnd(KelM2TuvVEdge* vedge, KelM2TuvFace* face, bool atEnd, KelSurface* surface) {
  const int orientation = face ? vedge->GetOrientationInMFace(face) : 1;
  const bool end = orientation > 0 ? atEnd : !atEnd;
  if (surface) {
    KelEdgeCurve* edgeCurve = vedge->GetEdgeCurve();
    KelPCurve* pcurve = edgeCurve ? edgeCurve->GetPCurve(surface) : nullptr;
    KelPointOnEdgeCurve* poec = vedge->GetPoec(end ? 1 : 0);
    KelCrvParam param;
    if (pcurve && poec && poec->GetParam(pcurve, param)) {
      KelMathPoint point;
      pcurve->Eval(param, &point);
      return point;
    }
  }
  KelMathPoint* point = end ? vedge->GetEndMPt() : vedge->GetStartMPt();
  KEL_NULLTRAP(point);
  return *point;
}

}  // namespace

double KelM2TuvVContour::SquareDistanceBetween(KelM2TuvVEdge* a, KelM2TuvVEdge* b, KelM2TuvVContour* other,
                                               KelSurface* surfaceA, KelSurface* surfaceB) {
  if (!a || !b)
    KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVContour::SquareDistanceBetween : NULL == vEdge1 || NULL == vEdge2");
  KelM2TuvFace* face = _vface ? _vface->GetMFace() : nullptr;
  KelM2TuvVContour* bContour = other ? other : this;
  KelM2TuvFace* otherFace = bContour->_vface ? bContour->_vface->GetMFace() : nullptr;
  const KelMathPoint end = WalkingEnd(a, face, true, surfaceA);
  const KelMathPoint start = WalkingEnd(b, otherFace, false, surfaceB);
  return end.SquareDistanceTo(start);
}

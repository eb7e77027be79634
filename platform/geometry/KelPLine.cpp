/*
 * Keeps a p-line's two ends beside the base class's segment, and reads from them whether U or V
 * stays constant.
 */
#include "KelPLine.h"

#include <cmath>

#include "KelTolerance.h"

KEL_IMPLEMENT_CLASS(KelPLine, KelPCurve)

KelPLine::KelPLine(KelSurface* surface, const KelSurParam& start, const KelSurParam& end)
    : KelPCurve(surface, start, end), _start(start), _end(end) {}

KelPLine::~KelPLine() = default;

void KelPLine::SetEnds(const KelSurParam& start, const KelSurParam& end) {
  // Goes first because it may refuse the ends; the stored ones then still match the segment.
  SetSegment(start, end);
  _start = start;
  _end = end;
}

KelIsoParameter KelPLine::GetIsoParameter() const {
  const double eps = KelGetDefaultTolerance().GetParametricEpsilon();
  if (std::fabs(_end.GetParamU() - _start.GetParamU()) <= eps) return KelIsoParamU;
  if (std::fabs(_end.GetParamV() - _start.GetParamV()) <= eps) return KelIsoParamV;
  return KelNoIsoParameter;
}

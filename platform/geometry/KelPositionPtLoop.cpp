/*
 * Classifies a surface point against a loop in two stages. The distance in space to each p-curve
 * is tested first and settles position 0; a point clear of them all is then judged by the loop's
 * turns in the parameter plane.
 */
#include "KelPositionPtLoop.h"

#include <algorithm>
#include <cmath>

#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpKernel.h"
#include "KelPCurve.h"
#include "KelSurface.h"

KEL_IMPLEMENT_CLASS(KelPositionPtLoop, KelGeoOperator)

KelPositionPtLoop::KelPositionPtLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                     const KelSurParam& point, int count, KelPCurve* const* pcurves,
                                     const KelCrvParam* starts, const KelCrvParam* ends, double tolerance, int)
    : KelGeoOperator(factory, configuration), _point(point), _loop(count, pcurves, starts, ends), _tolerance(tolerance) {}

int KelPositionPtLoop::RunOperator() {
  // Reset first, so that a run ending early on an empty loop leaves -1 and not an earlier answer.
  _position = -1;
  const auto& pieces = _loop.GetPieces();
  if (pieces.empty()) return 1;
  // The surface comes from the first piece alone, so the whole loop must lie on that one surface.
  const KelMathPoint p = pieces.front().pcurve->GetSurface()->EvalPoint(_point);
  for (const KelLoopPiece& piece : pieces) {
    double t = piece.start;
    // A piece may run backwards: start 3 and end 1 give the limits [1, 3].
    const KelCrvLimits within(std::min(piece.start, piece.end), std::max(piece.start, piece.end));
    if (KelOpDistancePointCurve(piece.pcurve, p, within, nullptr, t) <= _tolerance) {
      _position = 0;
      return 0;
    }
  }
  // Turns of 1 or -1 both pass the 0.5 threshold and answer inside; 0 answers outside.
  _position = std::fabs(_loop.Turns(_point.GetPoint2D())) >= 0.5 ? 1 : -1;
  return 0;
}

KelPositionPtLoop* KelPGMCreatePositionPtLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                              const KelSurParam& point, int count, KelPCurve* const* pcurves,
                                              const KelCrvParam* starts, const KelCrvParam* ends, double tolerance,
                                              int skill) {
  return KelGeoOpNew<KelPositionPtLoop>(factory, configuration, point, count, pcurves, starts, ends, tolerance,
                                        skill);
}

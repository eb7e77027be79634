/*
 * Hands out an edge curve's members by number, advancing only when it returns one.
 */
#include "KelEdgeCurveIterator.h"

#include "KelEdgeCurve.h"

KelCurve* KelEdgeCurveIterator::Next(int* oOrientation) {
  if (!_edgeCurve || _next > _edgeCurve->GetNumberOfCurves()) return nullptr;
  if (oOrientation) *oOrientation = _edgeCurve->GetCurveOrientation(_next);
  return _edgeCurve->GetCurve(_next++);
}

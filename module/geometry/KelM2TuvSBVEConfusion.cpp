/*
 * Copies one p-curve's view of a confusion out of the host intersection operator into a record,
 * and classifies pairs of records by where their confused stretches end. Fill keeps the operator's
 * own point pointers, so a record must not be used for its points once the operator is gone. The
 * two pair tests read positions alone and therefore answer false as soon as either record is
 * reset.
 */
#include "KelM2TuvSBVEConfusion.h"

#include "KelIntersectionPCrvPCrv.h"
#include "KelUnicodeString.h"

namespace {

// Both directions count: a p-curve running against the stretch has its end at the stretch's start.
bool IsWhole(const KelM2TuvSBVEConfusion& record) {
  return (record._startPosition == KelPointAtStart && record._endPosition == KelPointAtEnd) ||
         (record._startPosition == KelPointAtEnd && record._endPosition == KelPointAtStart);
}

}  // namespace

void KelM2TuvSBVEConfusion::Reset() {
  _pcurve = nullptr;
  _startPoint = nullptr;
  _endPoint = nullptr;
  _startPosition = KelPointPositionUnset;
  _endPosition = KelPointPositionUnset;
}

int KelM2TuvSBVEConfusion::Fill(KelPCurve* pcurve, const KelIntersectionPCrvPCrv* intersection) {
  _pcurve = pcurve;
  // The p-curve is already stored here; after a return of 1 the points, positions and parameters
  // still hold their earlier values.
  if (!pcurve || !intersection) return 1;
  _startParam = intersection->GetStartConfusionParam(pcurve);
  _endParam = intersection->GetEndConfusionParam(pcurve);
  _limits = intersection->GetConfusionLimits(pcurve);
  _startPoint = intersection->GetConfusionStartPoint(pcurve);
  _endPoint = intersection->GetConfusionEndPoint(pcurve);
  _startPosition = intersection->GetConfusionStartPositionOnCurve(pcurve);
  _endPosition = intersection->GetConfusionEndPositionOnCurve(pcurve);
  return 0;
}

void SBVEConfusionDecisionName(KelUnicodeString& text, int decision) {
  static const char* const names[] = {"SBVEconfusionVEUnknown", "SBVEconfusionVETrim", "SBVEconfusionVEDelete",
                                      "SBVEconfusionVEKeep"};
  if (decision >= 0 && decision <= 3) text.Append(names[decision]);
}

void KelM2TuvSBVEConfusionPair::Reset() {
  for (Slot& slot : _slots) {
    slot._owner = nullptr;
    slot._confusion.Reset();
    slot._decision = SBVEconfusionVEUnknown;
  }
}

bool SBVEConfusionIsEndPartAgainstWhole(const KelM2TuvSBVEConfusion& first, const KelM2TuvSBVEConfusion& second) {
  return first._startPosition == KelPointInside && first._endPosition == KelPointAtEnd && IsWhole(second);
}

bool SBVEConfusionIsWholeAgainstStartPart(const KelM2TuvSBVEConfusion& first, const KelM2TuvSBVEConfusion& second) {
  return IsWhole(first) && second._startPosition == KelPointInside && second._endPosition == KelPointAtStart;
}

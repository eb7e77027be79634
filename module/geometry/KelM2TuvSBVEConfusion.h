#pragma once
#include "KelCrvLimits.h"
#include "KelPointPositionOnCurve.h"

class KelIntersectionPCrvPCrv;
class KelPCurve;
class KelPointOnCurve;
class KelUnicodeString;

// One p-curve's side of a confusion found by the host intersection of two p-curves: where the
// confused stretch starts and ends on that p-curve, and at which of its ends (1 start, 2 end,
// 3 strictly inside, 5 not set).
class KelM2TuvSBVEConfusion {
 public:
  KelM2TuvSBVEConfusion() { Reset(); }
  // Pointers null and both positions unset; parameters and limits stay as they are.
  void Reset();
  // Stores the p-curve and, when the operator is given too, reads its current confusion for
  // that p-curve: 0. Without p-curve or operator only the p-curve is stored: 1.
  int Fill(KelPCurve* pcurve, const KelIntersectionPCrvPCrv* intersection);

  KelPCurve* _pcurve;
  KelPointOnCurve* _startPoint;  // owned by the intersection operator
  KelPointOnCurve* _endPoint;    // owned by the intersection operator
  KelPointPositionOnCurve _startPosition;
  KelPointPositionOnCurve _endPosition;
  KelCrvParam _startParam;
  KelCrvParam _endParam;
  KelCrvLimits _limits;
};

// What becomes of the piece of one side of a confusion.
enum KelM2TuvSBVEConfusionDecision : int {
  SBVEconfusionVEUnknown = 0,
  SBVEconfusionVETrim = 1,    // cut back to its part outside the confusion
  SBVEconfusionVEDelete = 2,  // wholly in the confusion
  SBVEconfusionVEKeep = 3,
};

// Appends the decision's name; nothing for a value outside the decisions.
void SBVEConfusionDecisionName(KelUnicodeString& text, int decision);

// Both sides of one confusion.
struct KelM2TuvSBVEConfusionPair {
  struct Slot {
    const void* _owner = nullptr;  // not owned
    KelM2TuvSBVEConfusion _confusion;
    KelM2TuvSBVEConfusionDecision _decision = SBVEconfusionVEUnknown;
  };
  // Null owners, reset records, undecided.
  void Reset();
  Slot _slots[2];
};

// The first is confused from inside to its end, the second over its whole length.
bool SBVEConfusionIsEndPartAgainstWhole(const KelM2TuvSBVEConfusion& first, const KelM2TuvSBVEConfusion& second);
// The first is confused over its whole length, the second from inside to its start.
bool SBVEConfusionIsWholeAgainstStartPart(const KelM2TuvSBVEConfusion& first, const KelM2TuvSBVEConfusion& second);

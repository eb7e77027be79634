#pragma once
#include "KelPositionPtLoop.h"

// The host's point-in-loop test as the contours make it: made and deleted on the module's side,
// so that the module's own deleting destructor releases it.
class KelM2TuvContourPositionOperator : public KelPositionPtLoop {
  KEL_DECLARE_CLASS(KelM2TuvContourPositionOperator)
 public:
  using KelPositionPtLoop::KelPositionPtLoop;
  ~KelM2TuvContourPositionOperator() override;
};

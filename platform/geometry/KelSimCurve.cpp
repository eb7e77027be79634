/*
 * Finishes a sim curve by measuring its gap before checking its members' orientations.
 */
#include "KelSimCurve.h"

#include "KelGeometricError.h"

KEL_IMPLEMENT_CLASS(KelSimCurve, KelEdgeCurve)
KelSimCurve::~KelSimCurve() = default;

void KelSimCurve::Complete() {
  ComputeMaxGap();
  if (!MembersRunAlong()) KEL_GEOMETRIC_REQUEST_ERROR("sim curve member against its orientation");
}

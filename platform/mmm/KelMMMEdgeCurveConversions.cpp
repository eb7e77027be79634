#include "KelMMMEdgeCurve.h"
#include "KelNullTrap.h"

// Edge curves are given with their members and stand for themselves: cutting a member into
// pieces would make another edge curve, which is the module's business.
void KelMMMEdgeCurve::MakeC2(KelListPtrKelEdgeCurve& edgeCurves, short& orientation) {
  for (int i = 1; i <= _edgeCurves.Size(); ++i) {
    KEL_NULLTRAP(_edgeCurves[i]);
    edgeCurves.Append(_edgeCurves[i]);
  }
  orientation = _orientation;
}

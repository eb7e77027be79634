#include "KelFrFNurbsMultiForm.h"
#include "KelMMMPCurve.h"
#include "KelNullTrap.h"
#include "KelPCurve.h"

// The p-curves held, cut into their C2 pieces on the same surface without moving them.
void KelMMMPCurve::MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) {
  for (int i = 1; i <= _pcurves.Size(); ++i) {
    KEL_NULLTRAP(_pcurves[i]);
    for (KelCurve* piece : KelFrFNurbsMultiForm::MakeC2Pieces(_pcurves[i]))
      pcurves.Append(static_cast<KelPCurve*>(piece));
  }
  orientation = _orientation;
}

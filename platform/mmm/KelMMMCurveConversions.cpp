#include "KelFrFNurbsMultiForm.h"
#include "KelMMMCurve.h"
#include "KelNullTrap.h"

// The curves held, cut into their C2 pieces without moving them.
void KelMMMCurve::MakeC2(KelListPtrKelCurve& curves, short& orientation) {
  for (int i = 1; i <= _curves.Size(); ++i) {
    KEL_NULLTRAP(_curves[i]);
    for (KelCurve* piece : KelFrFNurbsMultiForm::MakeC2Pieces(_curves[i])) curves.Append(piece);
  }
  orientation = _orientation;
}

#include "KelFrFNurbsMultiForm.h"
#include "KelMMMCurveConverter.h"

void KelMMMCurveConverter::BuildCurve(KelCurve*& curve, short& orientation) {
  curve = _curve;
  orientation = GetOrientation();
}

// The built curve's C2 pieces, or without one those of the curves held.
void KelMMMCurveConverter::MakeC2(KelListPtrKelCurve& curves, short& orientation) {
  if (!_curve) {
    KelMMMCurve::MakeC2(curves, orientation);
    return;
  }
  for (KelCurve* piece : KelFrFNurbsMultiForm::MakeC2Pieces(_curve)) curves.Append(piece);
  orientation = GetOrientation();
}

/*
 * Supplies the held p-curve as the built one and cuts it into C2 pieces, falling back on the base
 * class's list when none is set.
 */
#include "KelFrFNurbsMultiForm.h"
#include "KelMMMPCurveConverter.h"
#include "KelPCurve.h"

void KelMMMPCurveConverter::BuildPCurve(KelPCurve*& pcurve, short& orientation) {
  pcurve = _pcurve;
  orientation = static_cast<short>(GetOrientation());
}

// The built p-curve's C2 pieces, or without one those of the p-curves held.
void KelMMMPCurveConverter::MakeC2(KelListPtrKelPCurve& pcurves, int& orientation) {
  if (!_pcurve) {
    KelMMMPCurve::MakeC2(pcurves, orientation);
    return;
  }
  for (KelCurve* piece : KelFrFNurbsMultiForm::MakeC2Pieces(_pcurve)) pcurves.Append(static_cast<KelPCurve*>(piece));
  orientation = GetOrientation();
}

void KelMMMPCurveConverter::MakeC2(KelListPtrKelPCurve& pcurves, short& orientation) {
  // An int& cannot bind to a short, so a wider local carries the value; its type also selects the
  // other overload.
  int wide = orientation;
  MakeC2(pcurves, wide);
  orientation = static_cast<short>(wide);
}

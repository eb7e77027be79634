#include "KelMMMCurveConverter.h"
#include "KelNullTrap.h"

void KelMMMCurveConverter::BuildCurve(KelCurve*&, short&) {
  KelFatalErrorSimple("KelMMMCurveConverter::BuildCurve is not built", __FILE__, __LINE__);
}

void KelMMMCurveConverter::MakeC2(KelListPtrKelCurve&, short&) {
  KelFatalErrorSimple("KelMMMCurveConverter::MakeC2 is not built", __FILE__, __LINE__);
}

#include "KelMMMPCurveConverter.h"
#include "KelNullTrap.h"

void KelMMMPCurveConverter::BuildPCurve(KelPCurve*&, short&) {
  KelFatalErrorSimple("KelMMMPCurveConverter::BuildPCurve is not built", __FILE__, __LINE__);
}

void KelMMMPCurveConverter::MakeC2(KelListPtrKelPCurve&, int&) {
  KelFatalErrorSimple("KelMMMPCurveConverter::MakeC2 is not built", __FILE__, __LINE__);
}

void KelMMMPCurveConverter::MakeC2(KelListPtrKelPCurve&, short&) {
  KelFatalErrorSimple("KelMMMPCurveConverter::MakeC2 is not built", __FILE__, __LINE__);
}

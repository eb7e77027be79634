#include "KelMMMPCurve.h"
#include "KelNullTrap.h"

void KelMMMPCurve::MakeC2(KelListPtrKelPCurve&, int&) {
  KelFatalErrorSimple("KelMMMPCurve::MakeC2 is not built", __FILE__, __LINE__);
}

#include "KelMMMCurve.h"
#include "KelNullTrap.h"

void KelMMMCurve::MakeC2(KelListPtrKelCurve&, short&) {
  KelFatalErrorSimple("KelMMMCurve::MakeC2 is not built", __FILE__, __LINE__);
}

#include "KelMMMEdgeCurve.h"
#include "KelNullTrap.h"

void KelMMMEdgeCurve::MakeC2(KelListPtrKelEdgeCurve&, short&) {
  KelFatalErrorSimple("KelMMMEdgeCurve::MakeC2 is not built", __FILE__, __LINE__);
}

#include "KelMMMSurface.h"
#include "KelNullTrap.h"

void KelMMMSurface::MakeC2(KelListPtrKelSurface&, int&, int&, short&) {
  KelFatalErrorSimple("KelMMMSurface::MakeC2 is not built", __FILE__, __LINE__);
}

#include "KelMMMSurfConverter.h"
#include "KelNullTrap.h"

void KelMMMSurfConverter::BuildSurface(KelSurface*&, short&) {
  KelFatalErrorSimple("KelMMMSurfConverter::BuildSurface is not built", __FILE__, __LINE__);
}

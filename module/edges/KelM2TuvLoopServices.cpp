#include "KelM2TuvLoopServices.h"

#include "KelNullTrap.h"

namespace {

// Set while the module's library is loaded, before any edge meets a loop.
KelM2TuvLoopServices* installed = nullptr;

}  // namespace

KelM2TuvLoopServices& KelM2TuvLoopServices::Get() {
  KEL_NULLTRAP(installed);
  return *installed;
}

void KelM2TuvLoopServices::Install(KelM2TuvLoopServices* services) { installed = services; }

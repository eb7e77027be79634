#include "KelM2TuvEngineServices.h"

#include "KelNullTrap.h"

namespace {

// Set while the module's library is loaded, before any object is made.
KelM2TuvEngineServices* installed = nullptr;

}  // namespace

KelM2TuvEngineServices& KelM2TuvEngineServices::Get() {
  KEL_NULLTRAP(installed);
  return *installed;
}

void KelM2TuvEngineServices::Install(KelM2TuvEngineServices* services) { installed = services; }

#include "KelM2TuvShellAccess.h"

#include "KelNullTrap.h"

namespace {

// Set while the module's library is loaded, before any object is made.
KelM2TuvShellAccess* installed = nullptr;

}  // namespace

KelM2TuvShellAccess& KelM2TuvShellAccess::Get() {
  KEL_NULLTRAP(installed);
  return *installed;
}

void KelM2TuvShellAccess::Install(KelM2TuvShellAccess* access) { installed = access; }

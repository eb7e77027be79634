#include "KelM2TuvFaceServices.h"

#include "KelNullTrap.h"

namespace {

// Set while the module's library is loaded, before any face is made.
KelM2TuvFaceServices* installed = nullptr;

}  // namespace

KelM2TuvFaceServices& KelM2TuvFaceServices::Get() {
  KEL_NULLTRAP(installed);
  return *installed;
}

void KelM2TuvFaceServices::Install(KelM2TuvFaceServices* services) { installed = services; }

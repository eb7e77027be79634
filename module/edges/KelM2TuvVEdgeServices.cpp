#include "KelM2TuvVEdgeServices.h"

#include "KelNullTrap.h"

namespace {

// Set while the module's library is loaded, before any v-edge is made.
KelM2TuvVEdgeServices* installed = nullptr;

}  // namespace

KelM2TuvVEdgeServices& KelM2TuvVEdgeServices::Get() {
  KEL_NULLTRAP(installed);
  return *installed;
}

void KelM2TuvVEdgeServices::Install(KelM2TuvVEdgeServices* services) { installed = services; }

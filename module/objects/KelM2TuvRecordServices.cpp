#include "KelM2TuvRecordServices.h"

#include "KelNullTrap.h"

namespace {

// Set while the module's library is loaded, before any record is read.
KelM2TuvRecordServices* installed = nullptr;

}  // namespace

KelM2TuvRecordServices& KelM2TuvRecordServices::Get() {
  KEL_NULLTRAP(installed);
  return *installed;
}

void KelM2TuvRecordServices::Install(KelM2TuvRecordServices* services) { installed = services; }

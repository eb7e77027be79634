/*
 * Makes the shell in the working body, splits it if needed and places the outcome. Make must run
 * before GetNbShell() is read, since it stores that number. The list of shells carries the made
 * shell, and those a split adds, to the final placing.
 */
#include "KelBody.h"
#include "KelDomain.h"
#include "KelGeoFactory.h"
#include "KelM2TuvConnexityTopoTool.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvShellServices.h"
#include "KelM2TuvTracePrint.h"
#include "KelNullTrap.h"
#include "KelShell.h"

void KelM2TuvShell::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelM2TuvShellServices& services = GetServices();
  KelBody* working = services.GetWorkingBody(engine);
  KEL_NULLTRAP(working);
  KelShell* made = working->CreateShell(KelDomain::LooseLocation);
  const int ok = Make(made);
  if (GetNbShell() < 1) {
    ErrPrintCStr("KelM2TuvShell::Make : no_KelShell_created : return\n");
    return;
  }
  KelListPtrKelShell shells;
  shells.Append(made);
  if (!services.IsMShellForInternalPurpose(engine, this)) PlaceMadeShell(ok, shells);
  KelBody* targetBody = services.GetTargetBody(engine);
  // A target body is required only for success; after a failure the shells are just removed.
  if (ok) KEL_NULLTRAP(targetBody);
  AddPlacedShells(ok, shells, targetBody);
  if (ok) services.CheckResultTopology(engine, targetBody);
}

void KelM2TuvShell::PlaceMadeShell(int ok, KelListPtrKelShell& shells) {
  // A sound shell of one group stays as it is. With three groups the last argument below is true
  // if Make succeeded and false if it failed.
  if (ok && GetNbShell() <= 1) return;
  KelM2TuvConnexityTopoTool::AddShellConnexDomainsInTarget(GetEngine(), this, shells, ok && GetNbShell() >= 2);
}

void KelM2TuvShell::AddPlacedShells(int ok, const KelListPtrKelShell& shells, KelBody* target) {
  KelBody* working = GetServices().GetWorkingBody(GetEngine());
  KEL_NULLTRAP(working);
  for (int i = 1; i <= shells.Size(); ++i) {
    if (!ok) {
      working->GetContainer()->Remove(shells[i], 0);
      continue;
    }
    if (target) target->AddDomain(shells[i], KelDomain::LooseLocation);
    working->AddDomain(shells[i], KelDomain::LooseLocation);
  }
}

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelDomain.h"
#include "KelError.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvPCSManager.h"
#include "KelM2TuvSurfShell.h"
#include "KelM2TuvSurface.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvTraceText.h"
#include "KelM2TuvVars.h"
#include "KelShell.h"
#include "KelSurface.h"
#include "KelXlatorTextBuilders.h"

// The surface's migration into a shell of its own (declared with the surface): it builds the
// shell's edges and v-edges through the cell manager and the merger, so it stands on the
// v-edges' floor.

void KelM2TuvSurface::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  static const bool methods = GetTraceLevel() != 0;
  static const bool listing = KelM2TuvVars::KelM2TuvTracesActive >= 90;
  if (methods) OutMethod1("::Migrate");
  KelM2TuvEngine* engine = GetEngine();
  KelListPtrKelSurface pieces;
  int nu = 0, nv = 0;
  short orientation = 0;
  if (KelError* error = GevTkCompatCtx([&] { MakeC2(pieces, nu, nv, orientation); }))
    KelM2TuvEngineServices::Get().AddUnsuccessfullObject(engine, this, error);
  // The pieces stay alive whatever the shell's making removes.
  for (int i = 1; i <= pieces.Size(); ++i)
    if (pieces[i]) pieces[i]->AddRef();
  if (methods) {
    KelUnicodeString line;
    line.AppendPrintf("::Migrate : nu,nv = [%d,%d]", nu, nv);
    for (int i = 1; listing && i <= pieces.Size(); ++i) {
      line.AppendPrintf(" surf[%d] : ", i);
      AddStrTypTag(pieces[i], line);
    }
    line.Append("\n");
    OutObjectLevelNoData(line);
  }
  if (nu == 0 && nv == 0) {
    ErrPrintf("KelM2TuvSurface:Migrate: no surfaces provided by MakeC2\n");
  } else {
    KelM2TuvPCSManager::CheckMemory(this);
    KelM2TuvSurfShell* made = nullptr;
    KelError* error = GevTkCompatCtx([&] {
      made = new KelM2TuvSurfShell(engine, this);
      made->Run();
      if (target && made->GetShell()) target->AddDomain(made->GetShell(), KelDomain::LooseLocation);
    });
    delete made;
    if (error) KelM2TuvEngineServices::Get().AddUnsuccessfullObject(engine, this, error);
  }
  for (int i = 1; i <= pieces.Size(); ++i)
    if (pieces[i]) pieces[i]->Release();
  if (methods) OutMethod2("::Migrate");
}

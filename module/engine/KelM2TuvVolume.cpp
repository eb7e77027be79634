#include "KelM2TuvVolume.h"

#include "KelBody.h"
#include "KelGeoFactory.h"
#include "KelLump.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvThrowError.h"
#include "KelMMMVolume.h"
#include "KelNullTrap.h"
#include "KelShell.h"
#include "KelVolume.h"

KEL_IMPLEMENT_CLASS(KelM2TuvVolume, KelM2TuvMigrObject)

namespace {

// The host's journal item of a domain put into its owner.
constexpr int JournalDomainIntoOwner = 21;

}  // namespace

KelM2TuvVolume::KelM2TuvVolume(KelM2TuvEngine* engine, KelMMMVolume* mvolume, uint64_t key)
    : KelM2TuvMigrObject(engine, mvolume, KelM2TuvTypeMVO, key),
      _shells(new KelM2TuvObjects()),
      _level(KelM2TuvEngine::FirstLevel()) {}

KelM2TuvVolume::~KelM2TuvVolume() { delete _shells; }

void KelM2TuvVolume::AddShell(KelM2TuvMigrObject* shell) {
  if (_shells) _shells->Append(shell);
}


void KelM2TuvVolume::ForgetLinked(KelM2TuvMigrObject* gone) {
  if (_shells) _shells->RemoveEvery(gone);
}

void KelM2TuvVolume::TraceData(KelUnicodeString& text) const {
  text.AppendPrintf("(%dmsh)", _shells ? _shells->Size() : 0);
}

int KelM2TuvVolume::Make(KelLump* lump) {
  OutStr("\n#---+++\n");
  OutMethod1("::Make");
  KelM2TuvEngine* engine = GetEngine();
  KEL_NULLTRAP(engine);
  KelBody* working = engine->GetWorkingBody();
  KEL_NULLTRAP(working);
  KelVolume* volume = working->CreateVolume();
  KelGeoFactory* factory = working->GetContainer();
  KEL_NULLTRAP(volume);
  KEL_NULLTRAP(factory);
  OutObjectLevel("::Make : CreateVolume %u in workingbody\n", volume->GetPersistentTag());

  bool reportedOpen = false;
  for (int i = 1; _shells && i <= _shells->Size(); ++i) {
    auto* mshell = dynamic_cast<KelM2TuvShell*>((*_shells)[i]);
    if (!mshell) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvVolume::Make : not a shell in the shell list");
    KelShell* shell = working->CreateShell(i == 1 ? KelDomain::OuterLocation : KelDomain::InnerLocation);
    OutObjectLevel("::Make : on %s : CreateShell %u in workingbody\n", mshell->GetObjectName(nullptr, true).ConvertToChar(),
                   shell ? shell->GetPersistentTag() : 0u);
    int made = 0;
    if (KelError* error = GevTkCompatCtx([&] { made = mshell->Make(shell); }))
      KelM2TuvLump::RegisterInterruptionAndThrow(this, error);
    // A shell whose own M edges leave it open (an edge with one incident loop) is a sheet that
    // the translator handed inside a volume: it bounds no matter, and a volume of it is refused
    // at the body's completion, the whole body with it. It goes out of the volume as loose
    // shells, as a shell that does not close under the closure repair does. A shell open only
    // in the host while its M edges close it is a failed transfer and stays in for the
    // completion to refuse.
    // The M edges may leave open what the host closes: a seam given as two M edges, one per
    // side of a closed surface, is one border each to the M shell, and the face's migration
    // merges the two sides into one host edge used twice. Where the M edges say open, the host
    // shell made from them has the last word; a true sheet is open there too.
    const bool sheet = made == 1 && mshell->IsClosedShell() == 0 && !(shell && shell->IsClosed());
    if (made == 1 && (sheet || (engine->MustCheckShellOKClosureInVolume(-1) && (!shell || !shell->IsClosed())))) {
      OutObjectLevel("::Make : on %s : not closed shell %u will not be kept in volume %u\n", mshell->GetObjectName(nullptr, true).ConvertToChar(),
                     shell ? shell->GetPersistentTag() : 0u, volume->GetPersistentTag());
      made = 0;
      // The faces go on as loose shells, but the volume the caller gave does not come back:
      // it says so, once, rather than turn into loose faces without a word.
      if (!reportedOpen) {
        reportedOpen = true;
        engine->AddUnsuccessfullObject(this, new KelM2TuvInputError(KelM2TuvKeyInvalidDomain410));
      }
    }
    KelListPtrKelShell placed;
    placed.Append(shell);
    mshell->PlaceMadeShell(made, placed);
    for (int k = 1; k <= placed.Size(); ++k) {
      KelShell* each = placed[k];
      if (!each) continue;
      if (made == 1) {
        volume->AddDomain(each, 10);
        OutObjectLevel("::Make : AddDomain shell %u to volume %u\n", each->GetPersistentTag(), volume->GetPersistentTag());
        engine->Report(JournalDomainIntoOwner, each, volume, nullptr);
      } else {
        OutObjectLevel("::Make : Remove %u from factory from workingbody\n", each->GetPersistentTag());
        factory->Remove(each, 0);
      }
    }
  }

  int result = 0;
  if (volume->GetNbDomains() == 0) {
    OutObjectLevel("::Make : Remove %u from factory from workingbody\n", volume->GetPersistentTag());
    factory->Remove(volume, 0);
  } else {
    KEL_NULLTRAP(lump);
    lump->AddCell(volume, 1);
    OutObjectLevel("::Make : AddCell volume %u to iLump %u\n", volume->GetPersistentTag(), lump->GetPersistentTag());
    engine->Report(JournalDomainIntoOwner, volume, lump, nullptr);
    result = 1;
  }
  OutMethod2("::Make");
  return result;
}

void KelM2TuvVolume::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  OutStr("\n#______________________________________________________\n");
  OutMethod1("::Migrate");
  DumperThisMTREE("::Migrate");
  KelM2TuvLump::MigrateIntoNewLump(this, target, [this](KelLump* lump) { return Make(lump); });
  OutMethod2("::Migrate");
}

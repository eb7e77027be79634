/*
 * Makes a host lump from a list of volumes and puts the result into the bodies. Migrate runs the
 * base class step, then MigrateIntoNewLump creates an empty lump, has it filled by the given
 * function and passes it to PlaceLump with the outcome. An error thrown by a volume leaves through
 * RegisterInterruptionAndThrow, and then neither the placing nor the topology check is reached.
 */
#include "KelM2TuvLump.h"

#include "KelBody.h"
#include "KelCell.h"
#include "KelDomain.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelLump.h"
#include "KelM2TuvCheckResultTopology.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvVolume.h"
#include "KelMMMLump.h"
#include "KelNullTrap.h"
#include "KelRef.h"

KEL_IMPLEMENT_CLASS(KelM2TuvLump, KelM2TuvMigrObject)

KelM2TuvLump::KelM2TuvLump(KelM2TuvEngine* engine, KelMMMLump* mlump, uint64_t key)
    : KelM2TuvMigrObject(engine, mlump, KelM2TuvTypeMLU, key),
      _volumes(new KelM2TuvObjects()),
      _level(KelM2TuvEngine::FirstLevel()) {}

KelM2TuvLump::~KelM2TuvLump() { delete _volumes; }

void KelM2TuvLump::AddVolume(KelM2TuvMigrObject* volume) {
  if (_volumes) _volumes->Append(volume);
}


void KelM2TuvLump::ForgetLinked(KelM2TuvMigrObject* gone) {
  if (_volumes) _volumes->RemoveEvery(gone);
}

void KelM2TuvLump::TraceData(KelUnicodeString& text) const {
  text.AppendPrintf("(%dvo)", _volumes ? _volumes->Size() : 0);
}

// The object is registered only for an error the interrupt manager already knows; without an
// engine or a manager the error is just thrown on.
void KelM2TuvLump::RegisterInterruptionAndThrow(KelM2TuvMigrObject* object, KelError* error) {
  KelM2TuvEngine* engine = object->GetEngine();
  KelM2TuvInterruptManager* interrupts = engine ? engine->GetInterruptManager() : nullptr;
  if (interrupts && interrupts->IsErrorRegistered(error)) interrupts->RegisterInterruptedObject(object, error);
  throw error;
}

int KelM2TuvLump::Make(KelLump* lump) {
  OutStr("\n#---+-+-+-+---\n");
  OutMethod1("::Make");
  int made = 1;
  // Without volumes the loop does not run and the answer is 1.
  for (int i = 1; _volumes && i <= _volumes->Size(); ++i) {
    auto* volume = dynamic_cast<KelM2TuvVolume*>((*_volumes)[i]);
    KEL_NULLTRAP(volume);
    int volumeMade = 0;
    if (KelError* error = GevTkCompatCtx([&] { volumeMade = volume->Make(lump); }))
      RegisterInterruptionAndThrow(this, error);
    // Once 0, the result stays 0: volumes answering 1, 0, 1 all run and give 0. A thrown error, in
    // contrast, ends the loop at once.
    made = made == 1 && volumeMade == 1 ? 1 : 0;
  }
  OutMethod2("::Make");
  return made;
}

void KelM2TuvLump::Migrate(KelBody* target) {
  KelM2TuvMigrObject::Migrate(target);
  MigrateIntoNewLump(this, target, [this](KelLump* lump) { return Make(lump); });
}

void KelM2TuvLump::MigrateIntoNewLump(KelM2TuvMigrObject* object, KelBody* target,
                                      const std::function<int(KelLump*)>& make) {
  KelM2TuvEngine* engine = object->GetEngine();
  KEL_NULLTRAP(engine);
  KelBody* working = engine->GetWorkingBody();
  KEL_NULLTRAP(working);
  KelLump* lump = working->CreateLump();
  const bool made = make(lump) == 1;
  PlaceLump(object, lump, made, target);
  // Comes after PlaceLump because the check looks at the target, which must hold the lump by then.
  if (made) CheckResultTopology(engine->GetFactory(), target, engine->GetTopData(), engine->GetTolCVIN());
}

void KelM2TuvLump::PlaceLump(const KelM2TuvMigrObject* object, KelLump* lump, bool made, KelBody* target) {
  KelBody* working = object->GetEngine()->GetWorkingBody();
  if (!made) {
    // The volumes that were made keep their shells in the result as loose shells, as the
    // faces of a failed shell do: a lump failing for one volume loses nothing of the others.
    for (int c = 1; c <= lump->GetNbCells(); ++c) {
      KelCell* volume = lump->GetCell(c);
      while (volume && volume->GetNbDomains() > 0) {
        // The first domain is taken each time, since each removal shortens the list. The reference
        // keeps the shell alive while it is out of the volume and not yet in a body.
        KelRef<KelDomain> shell(volume->GetDomain(1));
        volume->RemoveDomain(shell.Get());
        if (target) target->AddDomain(shell.Get(), KelDomain::LooseLocation);
        working->AddDomain(shell.Get(), KelDomain::LooseLocation);
        object->OutObjectLevel(" : AddDomain loose shell %u of a failed lump\n", shell->GetPersistentTag());
      }
    }
    object->OutObjectLevel(" : Remove %u from factory from workingbody\n", lump->GetPersistentTag());
    // Last, because the loop above still reads the lump's cells.
    working->GetContainer()->Remove(lump, 0);
    return;
  }
  if (target) {
    target->AddDomain(lump, KelDomain::LooseLocation);
    object->OutObjectLevel(" : AddDomain %u to targetbody\n", lump->GetPersistentTag());
  }
  working->AddDomain(lump, KelDomain::LooseLocation);
  object->OutObjectLevel(" : AddDomain %u to workingbody\n", lump->GetPersistentTag());
}

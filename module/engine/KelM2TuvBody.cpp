/*
 * Turns one M body into host topology: Migrate runs the base migration, then the lumps, the loose
 * shells and the wires, in that order and inside one error context. Each pass walks its own list
 * from index 1, has every child build its host object, and hands the outcome on for placement in
 * the target. The lumps pass first looks for an M face used by two lumps, because the answer
 * switches on engine checks that must be set before the first lump is made. The lists hold plain
 * pointers to children owned elsewhere, so ForgetLinked has to run when a child goes away.
 */
#include "KelM2TuvBody.h"

#include <unordered_map>

#include "KelBody.h"
#include "KelDomain.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelLump.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvLump.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvVolume.h"
#include "KelM2TuvWire.h"
#include "KelMMMBody.h"
#include "KelShell.h"
#include "KelWire.h"

KEL_IMPLEMENT_CLASS(KelM2TuvBody, KelM2TuvMigrObject)

namespace {

// "KelM2Tuvidimcmb" from these values on tests the repair path: the engine's first M face is
// taken as shared, and from the second one every host lump is removed instead of placed.
constexpr int SharedFaceTestValue = 444;
constexpr int RemoveLumpsTestValue = 445;

// A null list counts as empty, so a loop bounded by this size runs zero times and needs no null
// test of its own.
int SizeOf(const KelM2TuvObjects* list) { return list ? list->Size() : 0; }

}  // namespace

// The three lists start empty, not null. A body without wires is therefore recorded as a wire list
// with count 0, and a body being read back already has lists to append to.
KelM2TuvBody::KelM2TuvBody(KelM2TuvEngine* engine, KelMMMBody* mbody, uint64_t key)
    : KelM2TuvMigrObject(engine, mbody, KelM2TuvTypeMBO, key),
      _lumps(new KelM2TuvObjects()),
      _shells(new KelM2TuvObjects()),
      _wires(new KelM2TuvObjects()) {}

KelM2TuvBody::~KelM2TuvBody() {
  delete _lumps;
  delete _shells;
  delete _wires;
}

void KelM2TuvBody::AddLump(KelM2TuvMigrObject* lump) {
  if (_lumps) _lumps->Append(lump);
}

void KelM2TuvBody::AddShell(KelM2TuvMigrObject* shell) {
  if (_shells) _shells->Append(shell);
}

void KelM2TuvBody::AddWire(KelM2TuvMigrObject* wire) {
  if (_wires) _wires->Append(wire);
}


// An object may stand in any of the three lists, so all are searched; an entry left behind would
// be a dangling pointer for the next migration or trace.
void KelM2TuvBody::ForgetLinked(KelM2TuvMigrObject* gone) {
  for (KelM2TuvObjects* list : {_lumps, _shells, _wires})
    if (list) list->RemoveEvery(gone);
}

void KelM2TuvBody::TraceData(KelUnicodeString& text) const {
  // Two lumps, no loose shell and one wire print as "(2lu0msh1wir)".
  text.AppendPrintf("(%dlu%dmsh%dwir)", SizeOf(_lumps), SizeOf(_shells), SizeOf(_wires));
}

void KelM2TuvBody::Migrate(KelBody* target) {
  OutStr("\n#______________________________________________________\n");
  OutMethod1("::Migrate");
  DumperThisMTREE("::Migrate");
  // An error thrown by one step leaves the lambda at once: when a lump interrupts the migration,
  // the shells and wires are not attempted.
  KelError* error = GevTkCompatCtx([&] {
    KelM2TuvMigrObject::Migrate(target);
    MigrateLumps(target);
    MigrateShells(target);
    MigrateWires(target);
  });
  if (error) KelM2TuvLump::RegisterInterruptionAndThrow(this, error);
  OutMethod2("::Migrate");
}

int KelM2TuvBody::CheckSharedFace() {
  KelM2TuvEngine* engine = GetEngine();
  const int mode = KelM2TuvVars::GetInt("KelM2Tuvidimcmb");
  // With one lump the search cannot find two different owners, so mode 1 saves the walk. Other
  // nonzero modes go on even then, which lets 444 and above force a shared face on a body with a
  // single lump.
  const bool check = mode != 0 && (mode != 1 || SizeOf(_lumps) >= 2);
  if (!check) return mode;
  OutObjectLevelNoData(" : mbody to check\n");
  KelM2TuvObject* shared = FindMFaceSharedByTwoMLumps(this, engine);
  if (mode >= SharedFaceTestValue) {
    KelM2TuvObjects faces;
    engine->CollectType(KelMMMFaceType, faces);
    // The forced face replaces whatever the search found. When the engine has no M face, the
    // result of the search stands.
    if (faces.Size() > 0) shared = faces[1];
  }
  if (shared) {
    KelUnicodeString face;
    shared->TraceThisNoData(face, "", "");
    ErrObjectLevel("::MigrateLumps : error : wrong input M2Tuv model : mface %s is shared by 2 mlumps\n",
                   face.ConvertToChar());
    engine->MustCheckShellOKClosureInVolume(1);
    engine->MustCheckShellKODontShareFace(1);
    ErrObjectLevel(" : M2Tuv software will try to correct this input modelization severe error\n");
  }
  if (mode >= SharedFaceTestValue)
    ErrObjectLevel(" : error : wrong input modelization cannot be corrected by M2Tuv software\n");
  // The mode is handed back so that MigrateLumps can compare it with RemoveLumpsTestValue without
  // reading the variable again.
  return mode;
}

void KelM2TuvBody::MigrateLumps(KelBody* target) {
  KelM2TuvEngine* engine = GetEngine();
  KelBody* working = engine ? engine->GetWorkingBody() : nullptr;
  if (!working) return;
  // Must come before CheckSharedFace, which may switch the engine's checks on for this body; in
  // the other order its settings would be lost.
  engine->ResetMustCheck();
  OutStr("\n++--++--++----------\n");
  const int mode = CheckSharedFace();
  for (int i = 1; i <= SizeOf(_lumps); ++i) {
    auto* mlump = dynamic_cast<KelM2TuvLump*>((*_lumps)[i]);
    // The cast gives null for a null entry as well as for an object of another kind; both
    // interrupt the whole pass, since the lines below use mlump without a test.
    if (!mlump) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBody::MigrateLumps : not a lump in the lump list");
    KelLump* lump = working->CreateLump();
    OutObjectLevel("::MigrateLumps : on %s : CreateLump %u in workingbody\n", mlump->TraceNameChar(),
                   lump->GetPersistentTag());
    const int made = mlump->Make(lump);
    // Called for failed lumps too, with the flag false. A lump made with 1 is placed under mode
    // 444 but not under 445, although both force the shared face.
    KelM2TuvLump::PlaceLump(this, lump, made == 1 && mode < RemoveLumpsTestValue, target);
  }
}

void KelM2TuvBody::MigrateShells(KelBody* target) {
  KelM2TuvEngine* engine = GetEngine();
  // Without an engine or a working body the pass does nothing and raises no error.
  KelBody* working = engine ? engine->GetWorkingBody() : nullptr;
  if (!working) return;
  for (int i = 1; i <= SizeOf(_shells); ++i) {
    auto* mshell = dynamic_cast<KelM2TuvShell*>((*_shells)[i]);
    if (!mshell) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBody::MigrateShells : not a shell in the shell list");
    KelShell* shell = working->CreateShell(KelDomain::LooseLocation);
    OutObjectLevel("::MigrateShells : CreateShell %u (3) in workingbody\n", shell->GetPersistentTag());
    const int made = mshell->Make(shell);
    // From here on the list stands for the made shell: both calls below receive it together with
    // the result of Make, so a failure is handled there and not tested here.
    KelListPtrKelShell placed;
    placed.Append(shell);
    mshell->PlaceMadeShell(made, placed);
    mshell->AddPlacedShells(made, placed, target);
  }
}

void KelM2TuvBody::MigrateWires(KelBody* target) {
  KelM2TuvEngine* engine = GetEngine();
  if (!engine || !engine->GetWorkingBody()) return;
  for (int i = 1; i <= SizeOf(_wires); ++i) {
    auto* mwire = dynamic_cast<KelM2TuvWire*>((*_wires)[i]);
    if (!mwire) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvBody::MigrateWires : not a wire in the wire list");
    // Unlike a lump or a shell, the wire is not created here: Make fills this pointer, and it is
    // used only when Make answers 1.
    KelWire* wire = nullptr;
    // A wire that fails is reported by its Make; the next wires still run.
    if (mwire->Make(wire) == 1 && target) target->AddDomain(wire, KelDomain::LooseLocation);
  }
}

// Walks lumps, volumes, shells and faces, and stops at the first face met under a second lump. If
// lumps 10 and 20 both hold face 7, the first visit records owner 10 and the visit from 20 returns
// the face. A face met twice within lump 10 reaches count 2 but keeps the same owner, so it is not
// reported. The loose shells of the body are not searched.
KelM2TuvObject* KelM2TuvBody::FindMFaceSharedByTwoMLumps(const KelM2TuvBody* body, KelM2TuvEngine* engine) {
  if (!body || !engine || SizeOf(body->_lumps) == 0) return nullptr;
  // By face id: how often the face was met, and the lump that met it first. A map, not a
  // table as long as the ids: a replayed record may have raised the counter near its top.
  struct Met {
    int count = 0;
    int owner = 0;
  };
  std::unordered_map<int, Met> met;
  for (int l = 1; l <= body->_lumps->Size(); ++l) {
    auto* lump = dynamic_cast<KelM2TuvLump*>((*body->_lumps)[l]);
    if (!lump || !lump->GetVolumes()) continue;
    const int lumpId = lump->GetM2TuvObjectId();
    KelM2TuvObjects* volumes = lump->GetVolumes();
    for (int v = 1; v <= volumes->Size(); ++v) {
      auto* volume = dynamic_cast<KelM2TuvVolume*>((*volumes)[v]);
      KelM2TuvObjects* shells = volume ? volume->GetShells() : nullptr;
      for (int s = 1; shells && s <= shells->Size(); ++s) {
        auto* shell = dynamic_cast<KelM2TuvShell*>((*shells)[s]);
        KelM2TuvObjects* faces = shell ? shell->GetFaces() : nullptr;
        for (int f = 1; faces && f <= faces->Size(); ++f) {
          KelM2TuvObject* face = (*faces)[f];
          if (!face || face->GetM2TuvObjectId() < 0) continue;
          // Indexing creates a missing entry with count 0, which is how the next line recognises a
          // first meeting.
          Met& seen = met[face->GetM2TuvObjectId()];
          if (seen.count == 0) seen.owner = lumpId;
          if (++seen.count > 1 && seen.owner != lumpId) return face;
        }
      }
    }
  }
  return nullptr;
}

void KelM2TuvBody::AddDomainsInCurrentBody(KelBody* result, KelBody* target) {
  if (!result || !target) return;
  for (int i = 1; i <= result->GetNbDomains(); ++i) {
    KelDomain* domain = result->GetDomain(i);
    // The domain is not taken out of the result body here, so the loop over its domains keeps its
    // indices.
    target->AddDomain(domain, domain->GetLocation());
    OutStr("KelM2TuvBody::AddDomainsInCurrentBody from iResultBody %u : AddDomain %u (%d) to iTargetBody %u\n",
           result->GetPersistentTag(), domain->GetPersistentTag(), domain->GetLocation(), target->GetPersistentTag());
  }
}

void KelM2TuvBody::RemoveFromFactory(KelGeoFactory* factory, KelBody* body) {
  if (!factory) return;
  // The tag is read before the removal, while the body can still be asked for it; a null body is
  // traced as 0.
  OutStr("KelM2TuvBody::RemoveFromFactory : Remove %u\n", body ? body->GetPersistentTag() : 0u);
  factory->Remove(body, 1);
}

// The transfer of one object: the bodies in the caller's factory, the migration, the result
// made complete (with a second chance for objects that registered a problem) and kept or
// removed.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelGeoFactory.h"
#include "KelGetEnv.h"
#include "KelGevOutput.h"
#include "KelM2TuvCellManager.h"
#include "KelM2TuvCheckBehavior.h"
#include "KelM2TuvCpuTimer.h"
#include "KelM2TuvDebugSave.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvHiddenSeamManager.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvModule.h"
#include "KelM2TuvTraceOnly.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvSwitchDump.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMathDebug.h"
#include "KelNullTrap.h"
#include "KelXlatorSaveTuvCollector.h"

namespace {

// The factory's body of the smallest persistent tag, or null when it holds none.
KelBody* OldestBody(const KelGeoFactory* factory) {
  KelBody* oldest = nullptr;
  for (int i = 0; factory && i < factory->GetObjectCount(); ++i) {
    auto* body = dynamic_cast<KelBody*>(factory->GetObject(i));
    if (body && (!oldest || body->GetPersistentTag() < oldest->GetPersistentTag())) oldest = body;
  }
  return oldest;
}

// The contour statuses that count as degenerate, in every mode: two v-edges, two contours, a
// v-edge and a contour, no v-edge.
constexpr int DegenStatus[] = {1, 2, 3, 10};
constexpr int NbDegenStatus = 4;

// The timing record of transfers, one for the process: each engine's first transfer makes a
// new one.
std::unique_ptr<KelM2TuvCpuTimer>& CpuTimer() {
  static std::unique_ptr<KelM2TuvCpuTimer> timer;
  return timer;
}

bool IsTraced() { return GetTraceLevel() != 0; }

KelUnicodeString Identity(const KelM2TuvObject* object) { return object->GetObjectName(nullptr, false); }

// The target body is chosen for the body checks by "KelM2TuvCheckBodyCells": set with 0 for
// every body, or with a tag; a negative tag also asks for a debug save in debug mode.
struct BodyCheckChoice {
  bool check = false;
  bool save = false;
};

BodyCheckChoice ChooseBodyChecks(const KelBody* body) {
  static const char* const text = KelM2TuvVars::KelM2TuvCheckBodyCells;
  static const long wanted = text ? std::strtol(text, nullptr, 10) : 0;
  BodyCheckChoice choice;
  if (!text || !body) return choice;
  choice.check = wanted == 0 || static_cast<unsigned long>(std::labs(wanted)) == body->GetPersistentTag();
  choice.save = choice.check && wanted < 0 && KelMathDebug::IsActive();
  return choice;
}

// The debug save of a body: it goes into the shared collector and is written under its name
// followed by the suffix, under the debug directory. The suffix may hold an object's identity,
// whose parentheses and blanks have no place in a file name: each character but letters,
// digits, '_', '-' and '.' becomes '_'.
void SaveBody(KelBody* body, const char* suffix) {
  KelUnicodeString text;
  text.AppendPrintf("KelM2TuvEngine : AddBodyToSave %u", body->GetPersistentTag());
  if (IsTraced()) OutPrintf("%s\n", text.ConvertToChar());
  GetSaveCollector()->Append(body, text.ConvertToChar());
  KelUnicodeString tagged;
  tagged.AppendPrintf("Body%u%s", body->GetPersistentTag(), suffix);
  std::string name = tagged.ConvertToChar();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
  SaveDebugModel(name.c_str());
}

// The second chance after a failed completion: each object that registered a problem, as the
// list stood, corrects its inverted faces. The error goes when one of them made the body
// valid; otherwise the object is reported with it. Answers whether the target body must go:
// it does when the error stays and no face was treated.
bool GiveSecondChance(KelM2TuvEngine& engine, KelM2TuvMigrObject* object, KelError* error,
                      const KelUnicodeString& completion) {
  if (IsTraced()) OutPrintf("%s : catched error identifier = %d\n", completion.ConvertToChar(), error->GetId());
  unsigned char treated = 0;
  // The list as it stood when the completion failed: a correction may change the engine's.
  KelM2TuvObjects waiting;
  KelM2TuvObjects* problems = nullptr;
  engine.GetMObjectsWithProblemToSolve(problems);
  if (problems) waiting = *problems;
  for (int i = 1; i <= waiting.Size(); ++i) {
    auto* problem = static_cast<KelM2TuvMigrObject*>(waiting[i]);
    if (!problem) continue;
    const bool corrected = problem->CheckAndUpdateInvertedFacesTuv(engine.GetTargetBody(), treated);
    if (corrected || treated) engine.RemoveMObjectWithProblemToSolve(problem);
    if (corrected && error) {
      if (IsTraced()) OutPrintf("%s : error identifier = %d : Flush\n", completion.ConvertToChar(), error->GetId());
      error->Flush();
      error = nullptr;
    }
  }
  // Faces that stay wrong were taken out and reported, and the body goes back without them;
  // it was never made complete, so the object is reported with the completion's error too.
  const bool removeTarget = error && !treated;
  if (error) engine.AddUnsuccessfullObject(object, error);
  if (removeTarget && IsTraced())
    OutPrintf("%s : pFactory->Remove(targetbody) : %u\n", completion.ConvertToChar(), engine.GetTargetBody()->GetPersistentTag());
  if (IsTraced()) OutPrintf("%s ]\n", completion.ConvertToChar());
  return removeTarget;
}

}  // namespace

KelBody* KelM2TuvEngine::MakeTransfer(KelM2TuvMigrObject* object) {
  // The result is made in the caller's factory with the caller's top data: an engine made
  // without them says so rather than stopping on the first null it meets.
  if (!GetFactory()) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : engine made without factory");
  if (!GetTopData()) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : engine made without top data");
  ReInitData();
  ForgetCompletionRefusal();
  if (_failuresKept) {
    KelGevOutput::GetOut() << "KelM2TuvEngine::MakeTransfer : earlier unsuccessful objects kept : TSU maybe pertinent for multirun\n";
    if (const int earlier = HasUnsuccessfullObjects())
      KelGevOutput::GetOut() << "KelM2TuvEngine::MakeTransfer : " << earlier
                             << " earlier unsuccessful objects : TSU maybe pertinent for multirun size\n";
  }
  _currentObject = nullptr;
  if (!object) {
    ErrPrintf("____KelM2TuvEngine::MakeTransfer_STA\n");
    ErrPrintf("____KelM2TuvEngine::MakeTransfer_END\n");
    KEL_NULLTRAP(object);
  }
  // An empty selection is no selection, as for the shell's faces and the face migration.
  const char* selection = KelM2TuvVars::KelM2TuvSELKEY;
  if (selection && *selection) {
    const bool kept = MatchSelectionKey(object, selection);
    if (IsTraced())
      OutPrintf("ENG::MakeTransfer : %s = %s : %s\n", kept ? "MOB_KEPT_due_to_KelM2TuvSELKEY" : "MOB_REJECTED_due_to_KelM2TuvSELKEY",
                selection, Identity(object).ConvertToChar());
    if (!kept) return nullptr;
  }

  ErrPrintf("____KelM2TuvEngine::MakeTransfer_STA\n");
  if (IsErrTraceActive()) ErrPrintf("____KelM2TuvEngine::MakeTransfer : iMigrObject : %s [\n", Identity(object).ConvertToChar());
  ++_nmaketransfer;
  _currentObject = object;
  KelGeoFactory* factory = GetFactory();

  if (_nmaketransfer == 1) {
    CpuTimer() = std::make_unique<KelM2TuvCpuTimer>();
    KelM2TuvSwitchDump::DumpM2TuvVars(_modes);
    KelM2TuvSwitchDump::DumpXlatVars();
    // A replay works in the body the factory already holds, when it holds one.
    KelBody* working = KelM2TuvVars::KelM2TuvUnstream ? OldestBody(factory) : nullptr;
    if (!working) working = KelBody::Create(factory);
    SetWorkingBody(working);
    if (IsTraced())
      OutPrintf("KelM2TuvEngine::MakeTransfer : CreateBody %u [to _workingBody] in pFactory %p\n", working->GetPersistentTag(),
                static_cast<void*>(factory));
    if (!_degenStatusT) {
      _degenStatusT = new int[NbDegenStatus];
      for (int i = 0; i < NbDegenStatus; ++i) _degenStatusT[i] = DegenStatus[i];
      _degenStatusCount = NbDegenStatus;
      if (IsTraced())
        OutPrintf("KelM2TuvEngine::MakeTransfer : _first_ : _is_xcad_vantix_parasolid : %d : _n_degen_status : %d\n",
                  _parasolidMode, _degenStatusCount);
    }
  }
  KelM2TuvCpuTimer* timer = CpuTimer().get();
  if (timer) timer->Start(0);

  KelBody* target = KelBody::Create(factory);
  SetTargetBody(target);
  if (IsTraced())
    OutPrintf("KelM2TuvEngine::MakeTransfer : CreateBody %u [to _targetBody] in pFactory %p\n", target->GetPersistentTag(),
              static_cast<void*>(factory));
  KelUnicodeString migration;
  if (IsTraced())
    migration.AppendPrintf("KelM2TuvEngine::MakeTransfer : Migrate : iMigrObject : %s : targetbody : %u",
                           Identity(object).ConvertToChar(), target->GetPersistentTag());

  // Nothing of a transfer that broke off is a result: the target body leaves the factory with
  // the cells it alone holds, and the object is reported with the error besides the error
  // going on to the caller.
  auto abandonTarget = [&](KelError* error) {
    factory->Remove(_targetBody, 1);
    _targetBody = nullptr;
    error->AddRef();
    AddUnsuccessfullObject(object, error);
    throw error;
  };

  if (!_interruptManager) _interruptManager = new KelM2TuvInterruptManager(this);
  KelM2TuvCellManager* cellManager = GetOrMakeCellManager();
  cellManager->BeginCMCCICCount(object, target);
  if (timer) timer->SetObject(object);

  KelError* migrateError = GevTkCompatCtx([&] {
    if (IsTraced()) OutPrintf("%s [\n", migration.ConvertToChar());
    object->Migrate(target);
    if (IsTraced()) OutPrintf("%s ]\n", migration.ConvertToChar());
  });
  // Also after a migration that broke off: its decisions were counted all the same.
  cellManager->DumpCMCCICCount("_Migrate_");
  if (timer) timer->Stop(0);
  if (timer) timer->Dump("_Migrate_");
  if (migrateError) {
    _interruptManager->Dump();
    if (IsTraced()) OutPrintf("%s : catched error identifier = %d : Rethrow ]\n", migration.ConvertToChar(), migrateError->GetId());
    ErrPrintf("____KelM2TuvEngine::MakeTransfer_END\n");
    abandonTarget(migrateError);
  }

  const int dumpKey = KelM2TuvVars::KelM2Tuvdumpk;
  const int dumpTag = KelM2TuvVars::KelM2Tuvdumpt;
  const bool keyAsked = dumpKey == -1 || (dumpKey != 0 && static_cast<uint64_t>(dumpKey) == object->GetId());
  const bool tagAsked = dumpTag == -1 || (dumpTag != 0 && static_cast<unsigned int>(dumpTag) == target->GetPersistentTag());
  if (keyAsked || tagAsked || IsDumperTraceActive() || IsTraced())
    object->DumperGeomMTREE(target, "::MakeTransfer/Migrate : DumperGeomMTREE(targetbody)");

  // A failed healing leaves the body as it was.
  KelBody* healed = _targetBody;
  if (KelError* error = GevTkCompatCtx([&] { HealBody(healed); })) error->Flush();

  // The edges recorded along seams are marked hidden on the result.
  if (KelM2TuvHiddenSeamManager* seams = GetHiddenSeamManager()) {
    KelError* seamError = GevTkCompatCtx([&] {
      seams->BuildEdgesFromInfos();
      seams->GetFacesKelM2TuvHiddenSeamEdge(_targetBody);
      if (IsTraced()) seams->DumpHiddenSeamManager(_targetBody);
    });
    if (seamError) abandonTarget(seamError);
    if (KelM2TuvVars::KelM2TuvHIDDENSEAM) SaveBody(_targetBody, "_HSM");
  }

  KelUnicodeString completion;
  if (IsTraced())
    completion.AppendPrintf("KelM2TuvEngine::MakeTransfer : iMigrObject : %s : targetbody : %u : F_CompleteBodyControlFreeze",
                            Identity(object).ConvertToChar(), _targetBody->GetPersistentTag());
  KelError* completionError = GevTkCompatCtx([&] {
    if (IsTraced()) OutPrintf("%s [\n", completion.ConvertToChar());
    F_CompleteBodyControlFreeze(object, _targetBody, GetTopData());
    if (IsTraced()) OutPrintf("%s ]\n", completion.ConvertToChar());
  });
  if (completionError) RecordCompletionRefusal(object, _targetBody);
  if (completionError && GiveSecondChance(*this, object, completionError, completion)) {
    SetBodyRefusedAtCompletion(true);
    factory->Remove(_targetBody, 0);
    _targetBody = nullptr;
  }

  const BodyCheckChoice checks = ChooseBodyChecks(_targetBody);
  if (checks.save && KelM2TuvVars::KelM2Tuvarealoop) SaveBody(_targetBody, "_CBC");
  if (checks.check) {
    MultipleCheckBodyCells(_targetBody, object, "KelM2TuvEngine::MakeTransfer :");
    KelM2TuvTraceOnly("KelM2TuvEngine::MakeTransfer : DetectBodyFatGevCells", [&] { DetectBodyFatGevCells(object, _targetBody); });
  }

  if (_targetBody && _targetBody->GetNbDomains() > 0) {
    _targetBody->AddRef();
    _transferedBodies.Append(_targetBody);
  } else if (_targetBody) {
    factory->Remove(_targetBody, 0);
    _targetBody = nullptr;
  }
  if (KelM2TuvVars::KelM2TuvSAVEBODY && _targetBody) {
    KelUnicodeString suffix = Identity(object);
    suffix += "_KelM2TuvSAVEBODY";
    if (_transfoCMCCIC > 0) suffix.AppendPrintf("_CMCCIC_%d", _transfoCMCCIC);
    SaveBody(_targetBody, suffix.ConvertToChar());
  }
  if (IsErrTraceActive())
    ErrPrintf("____KelM2TuvEngine::MakeTransfer : iMigrObject : %s : returns targetbody %u nbdom = %d ]\n",
              Identity(object).ConvertToChar(), _targetBody ? _targetBody->GetPersistentTag() : 0u,
              _targetBody ? _targetBody->GetNbDomains() : 0);
  _currentObject = nullptr;
  ErrPrintf("____KelM2TuvEngine::MakeTransfer_END\n");
  if (KelM2TuvModule::FreezeEnd && _targetBody) {
    KelM2TuvCheckBehavior checksOff(KelGevCheckInactive);
    _targetBody->Freeze();
  }
  return _targetBody;
}

void KelM2TuvEngine::DeleteTransferTimer() { CpuTimer().reset(); }

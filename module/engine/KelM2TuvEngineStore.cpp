// The engine's object store: keys, ids, and the collection and deletion of objects by the
// kind of their M objects.
#include <cstdint>

#include "KelGevHashTableWithAssoc.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvFace.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvMigrObjectHTab.h"
#include "KelM2TuvObjectAnalyser.h"
#include "KelM2TuvObjectAnalyserCollector.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelM2TuvVars.h"
#include "KelMMMObject.h"
#include "KelNullTrap.h"
#include "KelUnicodeString.h"
#include "KelXlatorTextBuilders.h"

namespace {

// Traces show a key by its low 32 bits, signed.
int KeyLow32(uint64_t key) { return static_cast<int>(static_cast<uint32_t>(key)); }

// An object without an M object counts as unknown type, which lets the key check compare two such
// objects without a null test.
KelMMMType MTypeOf(const KelM2TuvMigrObject* object) {
  const KelMMMObject* mobject = object->GetInterface();
  return mobject ? mobject->GetType() : KelMMMUnknownType;
}

// KelMMMUnknownType acts as a wildcard that matches every M object, so DeleteType called with it
// empties the table of all objects that have one. A null M object matches nothing, not even the
// wildcard.
bool IsOfType(const KelMMMObject* mobject, KelMMMType type) {
  return mobject && (type == KelMMMUnknownType || mobject->GetType() == type);
}

// The object type code an M-model type is printed with.
int TypeCodeOf(KelMMMType type) {
  switch (type) {
    case KelMMMSurfaceType: return KelM2TuvTypeMSU;
    case KelMMMCurveType: return KelM2TuvTypeMCV;
    case KelMMMPCurveType: return KelM2TuvTypeMPC;
    case KelMMMVertexType: return KelM2TuvTypeMVX;
    case KelMMMEdgeType: return KelM2TuvTypeMED;
    case KelMMMLoopType: return KelM2TuvTypeMLO;
    case KelMMMFaceType: return KelM2TuvTypeMFA;
    case KelMMMVolumeType: return KelM2TuvTypeMVO;
    case KelMMMWireType: return KelM2TuvTypeWIR;
    case KelMMMShellType: return KelM2TuvTypeMSH;
    case KelMMMLumpType: return KelM2TuvTypeMLU;
    case KelMMMBodyType: return KelM2TuvTypeMBO;
    case KelMMMEdgeCurveType: return KelM2TuvTypeCEC;
    default: return KelM2TuvTypeUnknown;
  }
}

// The static is set at the first call and stays fixed, so changing the trace variables later has
// no effect. The same holds for the two functions below.
bool IsStoreTraced() {
  static const bool traced = IsErrTraceActive() || KelM2TuvVars::KelM2TuvTraceSTORE != 0;
  return traced;
}

bool IsDeleteTraced() {
  static const bool traced = GetTraceLevel() != 0 || KelM2TuvVars::KelM2TuvTraceSTORE != 0;
  return traced;
}

int KeyCheckLevel() {
  static const int level = KelM2TuvVars::KelM2TuvCHKKEY;
  return level;
}

void AppendObject(const char* label, const KelM2TuvMigrObject* object, KelUnicodeString& text) {
  object->TraceThisNoData(text, label, nullptr);
  AddStrAddress(object, text, " ", nullptr);
}

// Appends to the list without clearing it. Analysers that no longer have an analysed object are
// passed over, so the result can be shorter than the selection.
void CollectGeometryOnly(const KelM2TuvObjectAnalyserCollector& collector, KelM2TuvObjects& list) {
  KelM2TuvObjects analysers;
  collector.Select(analysers, M2TuvAnalyserStatus_MFGeometryOnly);
  for (int i = 1; i <= analysers.Size(); ++i) {
    auto* analyser = static_cast<KelM2TuvObjectAnalyser*>(analysers[i]);
    if (analyser->GetAnalysedObject()) list.Append(analyser->GetAnalysedObject());
  }
}

}  // namespace

// Storing the same object again is no conflict; a different object under the same key is. The
// check comes before Insert, so when it throws the table still holds the old object.
void KelM2TuvEngine::Store(KelM2TuvMigrObject* object) {
  IsStoreTraced();  // decided at the first call
  if (!object) return;
  const KelM2TuvMigrObject* stored = _objectTable->KeyLocate(object->GetId());
  if (stored && stored != object) CheckKeyRedefinition(stored, object);
  _objectTable->Insert(object);
}

// The level decides: 0 traces at most and returns, letting Store go on to insert; 1 throws the
// redefinition error; 2 or more goes through KelSysCheckExpression first. The text is built in
// every case but printed only when the store is traced.
void KelM2TuvEngine::CheckKeyRedefinition(const KelM2TuvMigrObject* stored, const KelM2TuvMigrObject* current) const {
  const uint64_t key = current->GetId();
  const bool traced = IsStoreTraced();
  KelUnicodeString line;
  if (traced) {
    ErrPrintf("KelM2TuvEngine::Store : key %d : import_key_value_redeclaration\n", KeyLow32(key));
    AppendObject(" : stored object ", stored, line);
    AppendObject(" : current object ", current, line);
    line.Append(MTypeOf(stored) != MTypeOf(current)
                    ? " : severe error : key redeclaration on different types"
                    : " : severe error : key redeclaration on same type but and different objects");
  }
  const int level = KeyCheckLevel();
  line.AppendPrintf(" : do nothing/throw/abend according to KelM2TuvCHKKEY=(undef or <1)/=1/>1 : value=%d", level);
  if (level < 1)
    line.Append(" => nothing\n");
  else if (level == 1)
    line.AppendPrintf(" => KelKelM2TuvThrowError_MigrationKeyRedefinition(%d)\n", KeyLow32(key));
  else
    line.Append(" => KelSysCheckExpression(0)\n");
  if (traced) ErrPrintUS(line);
  if (level < 1) return;
  // Our check failure raises its host error rather than stopping the process.
  if (level > 1) KelSysCheckExpression("0", __FILE__, __LINE__);
  KelM2TuvThrowError_MigrationKeyRedefinition(key, "KelM2TuvEngine::Store");
}

KelM2TuvMigrObject* KelM2TuvEngine::Find(uint64_t key) const { return _objectTable->KeyLocate(key); }

namespace {
// The table by id keys on the id itself.
const void* IdKey(int id) { return reinterpret_cast<const void*>(static_cast<intptr_t>(id)); }
}  // namespace

void KelM2TuvEngine::Remove(KelM2TuvMigrObject* object) {
  if (!object) return;
  _objectTable->Remove(object);
  // A deleted object is found by its id no more.
  const void* key = IdKey(object->GetM2TuvObjectId());
  // The entry is removed only if it is this very object. Another object recorded under the same id
  // must stay findable.
  if (_store_MObject_Table && _store_MObject_Table->LocateAssoc(key) == object) _store_MObject_Table->Remove(key);
}

// Replaces the contents of list with the matching objects in table order. In geometry-only mode
// the type is not looked at, so callers that need one kind must check what they receive.
void KelM2TuvEngine::CollectType(KelMMMType type, KelM2TuvObjects& list) const {
  list.RemoveAll();
  // In geometry-only mode the objects are those the analysers kept as geometry only.
  if (KelM2TuvVars::KelM2TuvGeometryOnly) {
    if (_analyserCollector) CollectGeometryOnly(*_analyserCollector, list);
    return;
  }
  for (int i = 0; i < _objectTable->Size(); ++i) {
    KelM2TuvMigrObject* object = _objectTable->Get(i);
    if (IsOfType(object->GetInterface(), type)) list.Append(object);
  }
}

// Deletes the M objects, not the implementation objects directly. Stored objects without an M
// object are passed over and stay in the table.
void KelM2TuvEngine::DeleteType(KelMMMType type) {
  const bool traced = IsDeleteTraced();
  if (traced)
    OutPrintf("KelM2TuvEngine::DeleteType : MMMtype_to_delete %s : storeTable_Size_inp %d",
              KelM2TuvObject::TraceNameChar(TypeCodeOf(type)), _objectTable->Size());
  if (_objectTable->Size() == 0) {
    if (traced) OutPrintCStr(" : no_more_MMMobject_to_delete\n");
    return;
  }
  // Collected first: each deletion takes its object out of the table.
  KelListPtr<KelMMMObject> doomed;
  // The M objects are noted and not the table positions, as positions no longer hold once
  // deletions begin.
  for (int i = 0; i < _objectTable->Size(); ++i) {
    KelMMMObject* mobject = _objectTable->Get(i)->GetInterface();
    if (IsOfType(mobject, type)) doomed.Append(mobject);
  }
  if (traced) OutPrintf(" : nb_MMMobject_to_delete %d\n", doomed.Size());
  for (int i = 1; i <= doomed.Size(); ++i) {
    KelMMMObject* mobject = doomed[i];
    if (traced) {
      KelUnicodeString name;
      // The name is taken before the delete, while the implementation object still exists. It
      // stays empty if there is none.
      if (const KelM2TuvMigrObject* object = mobject->GetM2Tuv()) object->TraceThisNoData(name, nullptr, nullptr);
      OutPrintf(" %d/%d : delete_MMMobject MOB(%s)\n", i, doomed.Size(), name.ConvertToChar());
    }
    // The M object deletes its implementation object, which leaves the table.
    delete mobject;
  }
  if (traced && doomed.Size() > 0) OutPrintf(" : storeTable_Size_out %d\n", _objectTable->Size());
}

int KelM2TuvEngine::IncrM2TuvObjectIdType(int type) {
  // Has to come first: it rejects a type out of range before that type is used as an index on the
  // next line.
  const int id = OperM2TuvObjectIdType(type, 1);
  ++_nbCreatedByType[type];
  return id;
}

// Types share counters, so an id is not unique across all types. With KelM2TuvEngineId at 0 and
// _idPatch at 4, a PAT and then a PAS get 5 and 6, while a CMG draws from _idManager. With it set,
// those groups all draw from _idNoType. An n of 0 reads a counter without moving it.
int KelM2TuvEngine::OperM2TuvObjectIdType(int type, int n) {
  if (type < 1 || type >= KelM2TuvTypeCount) KelGevnull(__FILE__, __LINE__);
  // Tested before the engine id setting, so streams keep their own counter in both modes and never
  // use up object ids.
  if (type == KelM2TuvTypeOSM) return Advance(_idStream, n);
  if (KelM2TuvVars::KelM2TuvEngineId != 0) {
    // One hidden-seam manager per engine.
    if (type == KelM2TuvTypeHSM) return 1;
    return Advance(_idNoType, n);
  }
  switch (type) {
    case KelM2TuvTypePAT:
    case KelM2TuvTypePAS:
      return Advance(_idPatch, n);
    case KelM2TuvTypeCMG:
    case KelM2TuvTypeMRG:
    case KelM2TuvTypePCM:
    case KelM2TuvTypeZEM:
    case KelM2TuvTypeCMR:
      return Advance(_idManager, n);
    default:
      return Advance(_idNoType, n);
  }
}

// Moves the counter by n and returns its new value, refusing to pass MaxM2TuvObjectId or to drop
// below 0. From 5, an n of -5 gives 0, but -6 fails because 5 is less than 6. On failure the
// counter keeps its value.
int KelM2TuvEngine::Advance(int& counter, int n) {
  // Compared before adding: the sum itself could overflow.
  const bool fits = n >= 0 ? counter <= MaxM2TuvObjectId - n : counter >= -n;
  if (!fits) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine : no object id left to give");
  return counter += n;
}

int KelM2TuvEngine::GetNbM2TuvObjectCreatedByType(int type) const {
  return type >= 0 && type < KelM2TuvTypeCount ? _nbCreatedByType[type] : 0;
}

// Rebuilt objects are found by the ids their records carry.
void KelM2TuvEngine::StoreMObject(KelM2TuvMigrObject* object) {
  const bool traced = GetReplayTraceLevel() != 0;
  if (traced) OutPrintf("M2Tuv_GevReplay::StoreMObject BEGIN\n");
  if (!object) {
    if (traced) OutPrintf("M2Tuv_GevReplay::StoreMObject END (NULL)\n");
    return;
  }
  // Without the table nothing is recorded and no error is raised; lookups by id then find nothing.
  if (_store_MObject_Table) _store_MObject_Table->Insert(IdKey(object->GetM2TuvObjectId()), object);
  if (traced) OutPrintf("M2Tuv_GevReplay::StoreMObject END\n");
}

// Null stands both for an unknown id and for a missing table. The cast back from void is valid
// because StoreMObject inserts pointers of this same type.
KelM2TuvMigrObject* KelM2TuvEngine::FindMObjectByID(int id) const {
  const bool traced = GetReplayTraceLevel() != 0;
  if (traced) OutPrintf("M2Tuv_GevReplay::FindMObjectByID BEGIN\n");
  if (!_store_MObject_Table) return nullptr;
  if (void* found = _store_MObject_Table->LocateAssoc(IdKey(id))) return static_cast<KelM2TuvMigrObject*>(found);
  if (traced) OutPrintf("M2Tuv_GevReplay::FindMObjectByID END (NULL)\n");
  return nullptr;
}

// Gathers the stored faces into one internal shell and migrates it into the working body. With no
// faces no shell is made, but the mode is still set at the end.
void KelM2TuvEngine::LMFMigrateDone() {
  const bool traced = GetTraceLevel() != 0;
  if (traced) OutPrintf("KelM2TuvEngine::LMFMigrateDone {\n");
  KelM2TuvObjects faces;
  CollectType(KelMMMFaceType, faces);
  if (faces.Size() > 0) {
    KelM2TuvShell* shell = AllocateMShellForInternalPurpose();
    for (int i = 1; i <= faces.Size(); ++i) {
      auto* face = dynamic_cast<KelM2TuvFace*>(faces[i]);
      // The cast filters out what a geometry-only collection may contain besides faces. Faces
      // without loops are left out of the shell as well, so the numbers in the trace can have
      // gaps.
      if (!face || !face->GetLoops()) continue;
      if (traced) {
        KelUnicodeString name;
        face->TraceThisNoData(name, nullptr, nullptr);
        OutPrintf("%s [%d]\n", name.ConvertToChar(), i);
      }
      shell->AddFace(face, 1);
    }
    // Runs after the loop so that the shell is complete, and also when every collected object was
    // skipped and the shell has no face.
    shell->Migrate(GetWorkingBody());
  }
  SetMode("LMFMigrateDone");
  if (traced) OutPrintf("KelM2TuvEngine::LMFMigrateDone }\n");
}

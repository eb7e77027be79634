/*
 * Ties the life of each M object to its implementation object and vets the M objects passed to
 * operations. Constructors enter the object in a process-wide table, which ImplOf consults before
 * it reads a pointer, and the destructor takes it out. Operations run through Forward, so what
 * ImplOf throws ends as a false answer.
 */
#include "KelMMMObject.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"

namespace {
// Every M object alive in the process, with its engine. Translators may run one engine per
// thread, hence the lock.
// What the library knows of a live object without reading it.
struct LiveObject {
  KelMMMEngine* engine;
  // The type given to the constructor; an override of GetType does not change what ImplOf checks.
  KelMMMType kind;
};

// The lock guards the map, whose keys are only compared as addresses, never followed.
struct LiveObjects {
  std::mutex lock;
  std::unordered_map<const KelMMMObject*, LiveObject> of;
};

LiveObjects& Live() {
  static LiveObjects* live = new LiveObjects;  // never destroyed: M objects may go at exit
  return *live;
}
}  // namespace

KelMMMObject::KelMMMObject(KelMMMEngine* engine, KelMMMType type) : _engine(engine), _type(type) {
  // Without an engine the object is not entered, so ImplOf refuses it as not alive.
  if (!engine) return;
  LiveObjects& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  live.of[this] = {engine, type};
}

KelMMMEngine* KelMMMObject::EngineOfLive(const KelMMMObject* object) {
  KelMMMType kind = KelMMMType{};
  return FindLive(object, kind);
}

// Leaves kind untouched when the object is not found.
KelMMMEngine* KelMMMObject::FindLive(const KelMMMObject* object, KelMMMType& kind) {
  LiveObjects& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  const auto found = live.of.find(object);
  if (found == live.of.end()) return nullptr;
  kind = found->second.kind;
  return found->second.engine;
}

// Answers a copy, so the caller can delete the objects after the lock is released; each destructor
// takes that same lock.
std::vector<KelMMMObject*> KelMMMObject::LiveObjectsOf(const KelMMMEngine* engine) {
  std::vector<KelMMMObject*> objects;
  LiveObjects& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  for (const auto& entry : live.of)
    if (entry.second.engine == engine) objects.push_back(const_cast<KelMMMObject*>(entry.first));
  return objects;
}

KelMMMObject::~KelMMMObject() {
  {
    // The lock is held for the erasure only: it is not recursive, and an M object destroyed during
    // the bridge call below would need it.
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.of.erase(this);
  }
  // Unbound first: the module's destructor then finds that this M object no longer
  // designates it and leaves the binding alone.
  KelM2TuvMigrObject* object = std::exchange(_m2tuv, nullptr);
  // Null when the creation failed or when the module has already unbound the object through
  // SetM2Tuv.
  if (!object) return;
  KelMMMCall::Run(_engine, [object](KelBridgeM2Tuv& bridge) { bridge._DeleteM2Tuv(object); });
}

// The order of the checks matters: the object is read only once the table has shown it alive, of
// this engine and of the right kind. For instance, a live edge passed to AddLoop is found with
// KelMMMEdgeType where KelMMMLoopType is asked, and throws before its implementation object is
// read.
KelM2TuvMigrObject* KelMMMObject::ImplOf(const KelMMMObject* object, KelMMMType kind) const {
  if (!object) return nullptr;
  KelMMMType found = kind;
  KelMMMEngine* owner = FindLive(object, found);
  if (!owner)
    KEL_THROW(new KelMMMError(KelMMMError::DeletedObject, "an M object given is not alive: deleted, or never made"));
  if (owner != _engine)
    KEL_THROW(new KelMMMError(KelMMMError::ForeignObject, "an M object given belongs to another engine"));
  // The module takes the object for one of the kind asked: another would be misread.
  if (found != kind)
    KEL_THROW(new KelMMMError(KelMMMError::OtherKindOfObject, "an M object given is of another kind than the operation takes"));
  if (!object->_m2tuv)
    KEL_THROW(new KelMMMError(KelMMMError::NoImplementation, "an M object given has no implementation object"));
  return object->_m2tuv;
}

KelM2TuvMigrObject* KelMMMObject::RequiredImplOf(const KelMMMObject* object, KelMMMType kind) const {
  if (!object) KEL_THROW(new KelMMMError(KelMMMError::NullObject, "no M object given where one is required"));
  return ImplOf(object, kind);
}

KelM2TuvEngine* KelMMMObject::GetImplEngine() const { return _engine ? _engine->GetImplEngine() : nullptr; }

bool KelMMMObject::GetId(std::uint64_t& key) const {
  // Cleared first, so that a failed call leaves 0 rather than the caller's old value.
  key = 0;
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvMigrObject* self) { key = bridge._ObjectGetId(self); });
}

bool KelMMMObject::GetIm(std::uint64_t& id) const {
  id = 0;
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvMigrObject* self) { id = bridge._ObjectGetIm(self); });
}

bool KelMMMObject::GetResultingCells(KelListPtrKelCell& cells) const {
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvMigrObject* self) { bridge._ObjectGetResultingCells(self, cells); });
}

bool KelMMMObject::TraceIdent(KelUnicodeString& text) const {
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvMigrObject* self) { bridge._ObjectTraceIdent(self, text); });
}

// A null list appends nothing and still counts as success; entries already in objects are kept.
bool KelMMMObject::AppendList(ListGetter get, KelMMMObjects& objects) const {
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvMigrObject* self) {
    if (KelM2TuvObjects* list = (bridge.*get)(self)) bridge._ObjectsAppend(&objects, *list);
  });
}

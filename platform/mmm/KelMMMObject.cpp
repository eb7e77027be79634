#include "KelMMMObject.h"

#include <utility>

#include "KelMMMEngine.h"
#include "KelMMMError.h"
#include "KelMMMObjects.h"

KelMMMObject::KelMMMObject(KelMMMEngine* engine, KelMMMType type) : _engine(engine), _type(type) {}

KelMMMObject::~KelMMMObject() {
  // Unbound first: the module's destructor then finds that this M object no longer
  // designates it and leaves the binding alone.
  KelM2TuvMigrObject* object = std::exchange(_m2tuv, nullptr);
  if (!object) return;
  KelMMMCall::Run(_engine, [object](KelBridgeM2Tuv& bridge) { bridge._DeleteM2Tuv(object); });
}

KelM2TuvMigrObject* KelMMMObject::ImplOf(const KelMMMObject* object) {
  if (!object) return nullptr;
  if (!object->_m2tuv)
    KEL_THROW(new KelMMMError(KelMMMError::NoImplementation, "an M object given has no implementation object"));
  return object->_m2tuv;
}

KelM2TuvEngine* KelMMMObject::GetImplEngine() const { return _engine ? _engine->GetImplEngine() : nullptr; }

bool KelMMMObject::GetId(std::uint64_t& key) const {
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

bool KelMMMObject::AppendList(ListGetter get, KelMMMObjects& objects) const {
  return Forward([&](KelBridgeM2Tuv& bridge, KelM2TuvMigrObject* self) {
    if (KelM2TuvObjects* list = (bridge.*get)(self)) bridge._ObjectsAppend(&objects, *list);
  });
}

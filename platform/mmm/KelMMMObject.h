#pragma once
#include <cstdint>
#include <vector>

#include "KelBridgeM2Tuv.h"
#include "KelMMMCall.h"
#include "KelMMMType.h"

class KelMMMObjects;

// Base of the M objects through which a translator describes its model. Each M object owns
// one implementation object of the module, made through the current bridge when the M object
// is constructed and deleted through it, once, when the M object goes. The module unbinds an
// implementation object it deletes itself (SetM2Tuv(null)), so that nothing is deleted twice.
//
// Every operation forwards to the module inside a guarded call and answers whether it went
// through; a failure's error is kept by the M object's engine (KelMMMEngine::GetLastError).
// An M object whose creation failed has no implementation object, and its operations fail.
//
// M objects are made on the heap: deleting their engine deletes, through the module, those
// still alive, and frees itself those the module does not know (an object whose creation
// failed). An M object does not outlive its engine.
//
// An M object given to an operation must be alive, of the same engine and of the kind the
// operation takes: a null object, one already deleted, one of another engine or one of another
// kind is refused (the operation answers false, changes nothing and leaves its error with the
// engine). The library knows which objects are alive, and their kinds, without reading the
// pointer it is given. It cannot tell a pointer to a deleted object from one to a new object
// made since in the same storage: such a pointer is taken for the new object. Deleting an M object unlinks it from the objects it
// was linked with. A transfer runs on the caller's thread to its end, so no object is deleted
// while one runs; the conversions the transfer calls back (MakeC2, BuildSurface, ...) must
// not delete M objects of the engine either.
class KelMMMObject {
 public:
  virtual ~KelMMMObject();
  KelMMMObject(const KelMMMObject&) = delete;
  KelMMMObject& operator=(const KelMMMObject&) = delete;

  virtual KelMMMType GetType() const { return _type; }
  KelMMMEngine* GetEngine() const { return _engine; }

  KelM2TuvMigrObject* GetM2Tuv() const { return _m2tuv; }
  void SetM2Tuv(KelM2TuvMigrObject* object) { _m2tuv = object; }

  // The migration key the object was made with, and the id the module gave it.
  bool GetId(std::uint64_t& key) const;
  bool GetIm(std::uint64_t& id) const;
  // Appends the host cells the transfer made from this object.
  bool GetResultingCells(KelListPtrKelCell& cells) const;
  // Appends the module's trace identity of the object.
  bool TraceIdent(KelUnicodeString& text) const;

 protected:
  KelMMMObject(KelMMMEngine* engine, KelMMMType type);

  KelM2TuvEngine* GetImplEngine() const;
  // The implementation object of an M object of the kind given to an operation, null for
  // none. An M object without one, deleted, of another engine or of another kind throws,
  // inside the operation's guarded call, so that the operation fails rather than hand the
  // module what it cannot use.
  KelM2TuvMigrObject* ImplOf(const KelMMMObject* object, KelMMMType kind) const;
  // The same for an object the operation cannot do without: null throws as well.
  KelM2TuvMigrObject* RequiredImplOf(const KelMMMObject* object, KelMMMType kind) const;

  // Makes the implementation object: make(bridge) answers it. A creation that answers none
  // is reported like a thrown one.
  template <class Make>
  void Create(Make&& make) {
    KelM2TuvMigrObject* made = nullptr;
    if (!KelMMMCall::Run(_engine, [&](KelBridgeM2Tuv& bridge) { made = make(bridge); })) return;
    if (!made) {
      KelMMMCall::ReportNoImplementation(_engine, "a new M object");
      return;
    }
    _m2tuv = made;
  }

  // Runs work(bridge, implementation object).
  template <class Work>
  bool Forward(Work&& work) const {
    KelM2TuvMigrObject* self = _m2tuv;
    if (!self) {
      KelMMMCall::ReportNoImplementation(_engine, "the M object");
      return false;
    }
    return KelMMMCall::Run(_engine, [&](KelBridgeM2Tuv& bridge) { work(bridge, self); });
  }

  // Appends to objects the M objects of one of the implementation object's lists, which get
  // answers (null when there is no list).
  using ListGetter = KelM2TuvObjects* (KelBridgeM2Tuv::*)(KelM2TuvMigrObject*);
  bool AppendList(ListGetter get, KelMMMObjects& objects) const;

 protected:
  // The engine of an M object that is alive, null for any other pointer (never made, or
  // deleted): the pointer is looked up, never read.
  static KelMMMEngine* EngineOfLive(const KelMMMObject* object);

 private:
  friend class KelMMMEngine;
  // EngineOfLive, with the kind the object was made as.
  static KelMMMEngine* FindLive(const KelMMMObject* object, KelMMMType& kind);
  // The M objects of the engine still alive.
  static std::vector<KelMMMObject*> LiveObjectsOf(const KelMMMEngine* engine);

  KelMMMEngine* _engine;
  KelMMMType _type;
  KelM2TuvMigrObject* _m2tuv = nullptr;
};

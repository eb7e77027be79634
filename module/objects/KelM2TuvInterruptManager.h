#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvObjects.h"

class KelError;
class KelM2TuvEngine;
class KelM2TuvObject;

// The engine's record of the migration objects that were interrupted, and by which error. An
// interruption (low memory) must not be absorbed by the step in which it occurs: each catch
// asks IsErrorRegistered, and when the caught error is listed it registers its own object
// with that error and throws it on, up to the transfer.
//
// Entry i of the object list is interrupted by entry i of the error list (or by nothing, a
// null error); an object is listed at most once. Errors are recognised by identity, so the
// register holds one reference on each listed error, released when its entry goes: a later
// error can never reuse the storage of a listed one. The objects are not owned; an object
// that is deleted while the register lives is taken out through ForgetObject, so that no
// entry outlives its object.
class KelM2TuvInterruptManager {
 public:
  explicit KelM2TuvInterruptManager(KelM2TuvEngine* engine);
  ~KelM2TuvInterruptManager();
  KelM2TuvInterruptManager(const KelM2TuvInterruptManager&) = delete;
  KelM2TuvInterruptManager& operator=(const KelM2TuvInterruptManager&) = delete;

  // A null object is no interruption and is not listed. A new object is appended, with its error or none. An object listed without error takes
  // the error and moves to the end. An object listed with an error keeps it: the first error
  // stays the object's interruption. The caller's own reference on the error is never taken:
  // the caller goes on to throw the error.
  void RegisterInterruptedObject(KelM2TuvObject* object, KelError* error);
  bool IsErrorRegistered(const KelError* error) const;
  // Drops the object's entry, if any, with the reference on its error.
  void ForgetObject(const KelM2TuvObject* object);
  // "::M2TuvInterruptManager::Dumping list of <n> object(s)", then one line per object with
  // its identity, on the main channel.
  void Dump() const;

  int GetNbObjects() const { return _objects.Size(); }
  // 1-based, as the lists.
  KelM2TuvObject* GetObject(int position) const { return _objects[position]; }
  KelError* GetError(int position) const { return _errors[position]; }
  KelM2TuvEngine* GetEngine() const { return _engine; }

 private:
  void RemoveAt(int position);

  KelM2TuvObjects _objects;    // not owned
  KelListPtrKelError _errors;  // one reference held on each non-null error
  KelM2TuvEngine* _engine;     // not owned
};

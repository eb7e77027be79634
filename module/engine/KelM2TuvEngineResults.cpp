// What a transfer leaves for its caller: unsuccessful objects with their errors, warnings,
// objects with a problem still to solve, the progress figure and the transferred bodies.
#include <new>

#include "GevTkCompatCtx.h"
#include "KelBody.h"
#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInputError.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvMigrObjectHTab.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMEngine.h"
#include "KelMMMObject.h"

namespace {

void ReleaseErrors(KelListPtrKelError* errors) {
  if (!errors) return;
  for (int i = 1; i <= errors->Size(); ++i)
    if (KelError* error = (*errors)[i]) error->Release();
  errors->RemoveAll();
}

// Makes the pair when it is missing; false when either list could not be made.
bool MakePair(KelM2TuvObjects*& objects, KelListPtrKelError*& errors) {
  if (!objects) objects = new (std::nothrow) KelM2TuvObjects();
  if (!errors) errors = new (std::nothrow) KelListPtrKelError();
  return objects && errors;
}

void RemoveAt(KelM2TuvObjects& objects, KelListPtrKelError& errors, int position) {
  objects.RemovePosition(position);
  if (position <= errors.Size()) errors.RemovePosition(position);
}

void DeletePair(KelM2TuvObjects*& objects, KelListPtrKelError*& errors) {
  ReleaseErrors(errors);
  delete errors;
  errors = nullptr;
  delete objects;
  objects = nullptr;
}

}  // namespace

void KelM2TuvEngine::AddUnsuccessfullObject(KelM2TuvMigrObject* object, KelError* error) {
  const bool global = MakePair(_globalObjects, _globalErrors);
  const bool local = MakePair(_localObjects, _localErrors);
  const int found = global ? _globalObjects->Locate(object) : 0;
  if (found == 0) {
    if (global) {
      _globalObjects->Append(object);
      _globalErrors->Append(error);
    }
    if (local) {
      _localObjects->Append(object);
      _localErrors->Append(error);
    }
    // The caller's reference goes with the global entry, this one with the local entry.
    if (error) error->AddRef();
    return;
  }
  if (!error) return;
  // The first error stays the explanation.
  if (found <= _globalErrors->Size() && (*_globalErrors)[found]) {
    error->Flush();
    return;
  }
  // An object first recorded without error moves to the end with the error that explains it.
  RemoveAt(*_globalObjects, *_globalErrors, found);
  _globalObjects->Append(object);
  _globalErrors->Append(error);
  if (local) {
    const int inLocal = _localObjects->Locate(object);
    if (inLocal) RemoveAt(*_localObjects, *_localErrors, inLocal);
    _localObjects->Append(object);
    _localErrors->Append(error);
  }
  error->AddRef();
}

KelM2TuvObjects* KelM2TuvEngine::GetUnsuccessfullObjects(KelListPtrKelError*& errors) {
  errors = _globalErrors;
  return _globalObjects;
}

KelM2TuvObjects* KelM2TuvEngine::GetUnsuccessfullObjectsLocal(KelListPtrKelError*& errors) {
  errors = _localErrors;
  return _localObjects;
}

int KelM2TuvEngine::HasUnsuccessfullObjects() const { return _globalObjects ? _globalObjects->Size() : 0; }

int KelM2TuvEngine::HasUnsuccessfullObjectsLocal() const { return _localObjects ? _localObjects->Size() : 0; }

void KelM2TuvEngine::ReInitData() {
  if (_localObjects) _localObjects->RemoveAll();
  ReleaseErrors(_localErrors);
}

void KelM2TuvEngine::ReleaseResultLists() {
  // What a reader did not take out of the lists is still the engine's.
  DeletePair(_globalObjects, _globalErrors);
  DeletePair(_localObjects, _localErrors);
}

void KelM2TuvEngine::AddWarning(KelM2TuvMigrObject* object, KelM2TuvInputError*& warning) {
  if (!warning) return;
  if (!_warnings) _warnings = new (std::nothrow) KelListPtrKelError();
  if (!_warnings) {
    warning->Flush();
    warning = nullptr;
    return;
  }
  _warnings->Append(warning);
  if (!_warningObjects) _warningObjects = new (std::nothrow) KelM2TuvObjects();
  if (_warningObjects) _warningObjects->Append(object);
}

void KelM2TuvEngine::GetWarnings(KelM2TuvObjects*& objects, KelListPtrKelError*& warnings) {
  objects = _warningObjects;
  warnings = _warnings;
}

void KelM2TuvEngine::RemoveWarnings() { DeletePair(_warningObjects, _warnings); }

void KelM2TuvEngine::TraceProblemObject(const char* function, const KelM2TuvMigrObject* object, const char* what,
                                        int rank) const {
  if (!GetTraceLevel()) return;
  KelUnicodeString line(function);
  line.Append(" : ");
  object->TraceThisNoData(line, nullptr, nullptr);
  line.AppendPrintf(" : %s : rank %d\n", what, rank);
  OutPrintUS(line);
}

void KelM2TuvEngine::AddMObjectWithProblemToSolve(KelM2TuvMigrObject* object) {
  if (!object) return;
  if (!_problemObjects) _problemObjects = new (std::nothrow) KelM2TuvObjects();
  if (!_problemObjects) return;
  if (const int rank = _problemObjects->Locate(object)) {
    TraceProblemObject("KelM2TuvEngine::AddMObjectWithProblemToSolve", object, "objecttosolveALREADYadded", rank);
    return;
  }
  _problemObjects->Append(object);
  TraceProblemObject("KelM2TuvEngine::AddMObjectWithProblemToSolve", object, "objecttosolveadded",
                     _problemObjects->Size());
}

void KelM2TuvEngine::RemoveMObjectWithProblemToSolve(KelM2TuvMigrObject* object) {
  if (!object || !_problemObjects) return;
  const int rank = _problemObjects->Locate(object);
  if (!rank) return;
  _problemObjects->RemovePosition(rank);
  TraceProblemObject("KelM2TuvEngine::RemoveMObjectWithProblemToSolve", object, "objecttosolveremoved", rank);
}

void KelM2TuvEngine::RemoveMObjectsWithProblemToSolve() {
  delete _problemObjects;
  _problemObjects = nullptr;
}

void KelM2TuvEngine::UpdateProgressStatus() {
  ++_progressSteps;
  if (!_objectTable || _objectTable->Size() < 1) return;
  KelM2TuvMigrObject* first = _objectTable->Get(0);
  KelMMMObject* mobject = first ? first->GetInterface() : nullptr;
  KelMMMEngine* mengine = mobject ? mobject->GetEngine() : nullptr;
  // Tells the M-model library that the transfer advanced.
  if (mengine) mengine->TransferAdvanced();
}

void KelM2TuvEngine::GetProgressStatus(double& status) const {
  status = 1.0;
  if (!_nbCreatedByType) return;
  const int steps = KelM2TuvEngine::NbLevel() * _nbCreatedByType[KelM2TuvTypeMFA];
  if (steps < 1) return;
  status = static_cast<double>(_progressSteps) / steps;
}

void KelM2TuvEngine::LeastTransferDone(bool freeze) {
  const int count = _transferedBodies.Size();
  for (int i = 1; i <= count; ++i) {
    KelBody* body = _transferedBodies[i];
    KelError* error = GevTkCompatCtx([body, freeze] {
      if (!body) return;
      if (freeze && body->Exists(0, 8)) body->Freeze();
      body->Release();
    });
    if (error) error->Flush();
  }
  _transferedBodies.RemoveAll();
}

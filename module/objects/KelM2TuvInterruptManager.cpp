/*
 * Keeps two parallel lists, objects and their errors, where a shared position makes an entry.
 * Registering appends to both and RemoveAt removes from both, so every change must touch the two
 * alike or objects would be paired with the wrong errors.
 */
#include "KelM2TuvInterruptManager.h"

#include "KelError.h"
#include "KelM2TuvObject.h"
#include "KelM2TuvTracePrint.h"

KelM2TuvInterruptManager::KelM2TuvInterruptManager(KelM2TuvEngine* engine) : _engine(engine) {}

KelM2TuvInterruptManager::~KelM2TuvInterruptManager() {
  for (int i = 1; i <= _errors.Size(); ++i)
    if (_errors[i]) _errors[i]->Release();
}

void KelM2TuvInterruptManager::RegisterInterruptedObject(KelM2TuvObject* object, KelError* error) {
  if (!object) return;
  // Positions start at 1, so 0 means the object is not listed.
  const int position = _objects.Locate(object);
  if (position != 0) {
    if (!error || _errors[position]) return;
    // With objects A, B, C and A listed without error, A's late error gives the order B, C, A.
    RemoveAt(position);
  }
  if (error) error->AddRef();
  _objects.Append(object);
  _errors.Append(error);
}

bool KelM2TuvInterruptManager::IsErrorRegistered(const KelError* error) const {
  // Null stands for "no error" in the list; it is no interruption.
  return error && _errors.Locate(error) != 0;
}

void KelM2TuvInterruptManager::ForgetObject(const KelM2TuvObject* object) {
  const int position = _objects.Locate(object);
  if (position != 0) RemoveAt(position);
}

void KelM2TuvInterruptManager::RemoveAt(int position) {
  // Released while the position still names this entry; the removals below shift the later ones
  // down.
  if (KelError* error = _errors[position]) error->Release();
  _objects.RemovePosition(position);
  _errors.RemovePosition(position);
}

void KelM2TuvInterruptManager::Dump() const {
  OutPrintf("::M2TuvInterruptManager::Dumping list of %d object(s)\n", _objects.Size());
  for (int i = 1; i <= _objects.Size(); ++i) {
    KelUnicodeString text;
    _objects[i]->TraceThisNoData(text, "::M2TuvInterruptManager::Dump ", nullptr);
    OutPrintf("%s\n", text.ConvertToChar());
  }
}

// The caller's links between its objects, and what a deleted object leaves behind: nothing
// that points to it.
#include <algorithm>

#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"

namespace {

// Removes every entry of the object from a pair of parallel lists, releasing the error of
// each (the list held one reference on it).
void RemoveFromPair(KelM2TuvObjects* objects, KelListPtrKelError* errors, const KelM2TuvMigrObject* object) {
  if (!objects) return;
  for (int position = objects->Size(); position >= 1; --position) {
    if ((*objects)[position] != object) continue;
    objects->RemovePosition(position);
    if (!errors || position > errors->Size()) continue;
    if (KelError* error = (*errors)[position]) error->Release();
    errors->RemovePosition(position);
  }
}

}  // namespace

void KelM2TuvEngine::RecordLink(KelM2TuvMigrObject* holder, KelM2TuvMigrObject* held) {
  if (!holder || !held || holder == held) return;
  _links[holder].push_back(held);
  _links[held].push_back(holder);
}

void KelM2TuvEngine::UnlinkDeleted(KelM2TuvMigrObject* object) {
  if (!object || _deletingObjects) return;
  const auto found = _links.find(object);
  if (found != _links.end()) {
    std::vector<KelM2TuvMigrObject*> neighbours = std::move(found->second);
    _links.erase(found);
    // Once per link: an edge counts the loops that added it, each time they did.
    for (KelM2TuvMigrObject* neighbour : neighbours) neighbour->ForgetLinked(object);
    for (KelM2TuvMigrObject* neighbour : neighbours) {
      const auto theirs = _links.find(neighbour);
      if (theirs == _links.end()) continue;
      auto& links = theirs->second;
      links.erase(std::remove(links.begin(), links.end(), object), links.end());
      if (links.empty()) _links.erase(theirs);
    }
  }
  RemoveFromPair(_globalObjects, _globalErrors, object);
  RemoveFromPair(_localObjects, _localErrors, object);
  RemoveFromPair(_warningObjects, _warnings, object);
  RemoveMObjectWithProblemToSolve(object);
  if (_interruptManager) _interruptManager->ForgetObject(object);
  if (_internalMShell) _internalMShell->ForgetLinked(object);
  if (_currentObject == object) _currentObject = nullptr;
  if (static_cast<const void*>(_currentMLoop) == object) _currentMLoop = nullptr;
}

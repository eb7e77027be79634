// The caller's links between its objects, and what a deleted object leaves behind: nothing
// that points to it.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "KelError.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvInterruptManager.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvObjects.h"
#include "KelM2TuvShell.h"

void KelM2TuvEngine::RecordLink(KelM2TuvMigrObject* holder, KelM2TuvMigrObject* held) {
  if (!holder || !held || holder == held) return;
  _links[holder].push_back(held);
  _links[held].push_back(holder);
}

namespace {

// Of the assembly above the faces, body < lump < volume < shell: a body holds lumps and
// shells, a lump volumes, a volume shells.
bool IsAssembly(const KelM2TuvObject* object) {
  const int type = object->GetM2TuvObjectTp();
  return type == KelM2TuvTypeMBO || type == KelM2TuvTypeMLU || type == KelM2TuvTypeMVO || type == KelM2TuvTypeMSH;
}

}  // namespace

bool KelM2TuvEngine::WouldHoldTwice(const KelM2TuvMigrObject* holder, const KelM2TuvMigrObject* held) const {
  if (!holder || !held || !IsAssembly(holder) || !IsAssembly(held)) return false;
  // The links are kept both ways; of an assembly object's neighbours, the assembly objects
  // of a lower type are its holders, those of a higher type what it holds.
  auto neighbours = [this](const KelM2TuvMigrObject* object, bool above) {
    std::vector<const KelM2TuvMigrObject*> found;
    const auto links = _links.find(const_cast<KelM2TuvMigrObject*>(object));
    if (links == _links.end()) return found;
    for (const KelM2TuvMigrObject* neighbour : links->second) {
      if (!IsAssembly(neighbour)) continue;
      const bool higher = neighbour->GetM2TuvObjectTp() > object->GetM2TuvObjectTp();
      if (higher != above) found.push_back(neighbour);
    }
    return found;
  };
  auto closure = [&](const KelM2TuvMigrObject* start, bool above) {
    std::unordered_set<const KelM2TuvMigrObject*> reached;
    std::vector<const KelM2TuvMigrObject*> work{start};
    while (!work.empty()) {
      const KelM2TuvMigrObject* object = work.back();
      work.pop_back();
      for (const KelM2TuvMigrObject* next : neighbours(object, above))
        if (reached.insert(next).second) work.push_back(next);
    }
    return reached;
  };
  std::unordered_set<const KelM2TuvMigrObject*> up = closure(holder, true);
  up.insert(holder);
  std::unordered_set<const KelM2TuvMigrObject*> below = closure(held, false);
  below.insert(held);
  for (const KelM2TuvMigrObject* object : below)
    for (const KelM2TuvMigrObject* above : closure(object, true))
      if (up.count(above)) return true;
  return false;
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
  _transferred.erase(object);
  RemoveReportsOf(object);
  RemoveMObjectWithProblemToSolve(object);
  if (_interruptManager) _interruptManager->ForgetObject(object);
  if (_internalMShell) _internalMShell->ForgetLinked(object);
  if (_currentObject == object) _currentObject = nullptr;
  if (static_cast<const void*>(_currentMLoop) == object) _currentMLoop = nullptr;
}

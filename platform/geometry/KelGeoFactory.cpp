/*
 * Keeps an ordered list of reference-holding pointers to geometry: AdoptObject appends, Remove
 * blanks an object's place and Pack later closes the blanks. Each object records its container,
 * its tag and its slot, and the slot must match the list, so that a removal finds its place
 * without a search. Lookups by index or tag pack first, since they need a list without nulls in
 * adoption order.
 */
#include "KelGeoFactory.h"

#include <algorithm>

#include "KelGeoFactoryProtected.h"
#include "KelNullTrap.h"
#include "KelOcctHandles.h"

KEL_IMPLEMENT_CLASS(KelGeoFactory, KelBaseUnknown)

KelGeoFactory::KelGeoFactory(double resolution)
    : _tolerance(resolution > 0 ? resolution : 0.001), _protected(std::make_unique<KelGeoFactoryProtected>(this)) {
  KelOcctSilence();
}

KelGeoFactory::~KelGeoFactory() {
  std::vector<KelGeometry*> objects;
  // Emptying the list and clearing each container before the first release means that a Remove
  // called during these releases answers 0 instead of releasing twice.
  objects.swap(_objects);
  _live = _holes = 0;
  for (KelGeometry* g : objects)
    if (g) g->_container = nullptr;
  for (KelGeometry* g : objects)
    if (g) g->Release();
}

double KelGeoFactory::GetResolution(int) const { return _tolerance.GetResolution(); }

void KelGeoFactory::AdoptObject(KelGeometry* object) {
  KEL_NULLTRAP(object);
  if (object->_container) KelFatalErrorSimple("object already in a factory", __FILE__, __LINE__);
  object->_container = this;
  object->_tag = _nextTag++;
  object->_slot = _objects.size();
  _objects.push_back(object);
  ++_live;
}

void KelGeoFactory::Pack() const {
  if (!_holes) return;
  size_t to = 0;
  for (KelGeometry* g : _objects) {
    if (!g) continue;
    g->_slot = to;
    _objects[to++] = g;
  }
  _objects.resize(to);
  _holes = 0;
}

int KelGeoFactory::Remove(KelGeometry* object, int mode) {
  if (!object || object->_container != this) return 0;
  if (object->_slot >= _objects.size() || _objects[object->_slot] != object) return 0;
  std::vector<KelGeometry*> dependents;
  if (mode == 1) object->GetRemovalDependents(dependents);
  _objects[object->_slot] = nullptr;
  --_live;
  ++_holes;
  // Waiting for more holes than live objects plus 64 spreads the cost of packing over many
  // removals: with 100 live objects left, the 165th hole triggers it.
  if (_holes > _live + 64) Pack();
  object->_container = nullptr;
  // The dependents are still held by the factory, so they outlive the object's release.
  object->Release();
  for (KelGeometry* dependent : dependents)
    if (dependent != object) Remove(dependent, 0);
  return 1;
}

void KelGeoFactory::RemoveAllAfter(int count) {
  while (GetObjectCount() > std::max(count, 0)) {
    KelGeometry* object = _objects.back();
    _objects.pop_back();
    // A release below may have taken out others already.
    if (!object) {
      --_holes;
      continue;
    }
    --_live;
    object->_container = nullptr;
    object->Release();
  }
}

KelGeometry* KelGeoFactory::GetObject(int index) const {
  if (index < 0 || index >= GetObjectCount()) return nullptr;
  // Packing makes the index equal to the position among live objects, so a removal shifts the
  // later ones down by one.
  Pack();
  return _objects[static_cast<size_t>(index)];
}

KelGeometry* KelGeoFactory::FindObjectFromTag(unsigned int tag) const {
  // Tags grow in the order the factory takes the objects, which is the list's.
  Pack();
  const auto it = std::lower_bound(_objects.begin(), _objects.end(), tag,
                                   [](const KelGeometry* g, unsigned int t) { return g->_tag < t; });
  return it != _objects.end() && (*it)->_tag == tag ? *it : nullptr;
}

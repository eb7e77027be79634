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
  objects.swap(_objects);
  for (KelGeometry* g : objects) g->_container = nullptr;
  for (KelGeometry* g : objects) g->Release();
}

double KelGeoFactory::GetResolution(int) const { return _tolerance.GetResolution(); }

void KelGeoFactory::AdoptObject(KelGeometry* object) {
  KEL_NULLTRAP(object);
  if (object->_container) KelFatalErrorSimple("object already in a factory", __FILE__, __LINE__);
  object->_container = this;
  object->_tag = _nextTag++;
  _objects.push_back(object);
}

int KelGeoFactory::Remove(KelGeometry* object, int mode) {
  if (!object || object->_container != this) return 0;
  auto it = std::find(_objects.begin(), _objects.end(), object);
  if (it == _objects.end()) return 0;
  std::vector<KelGeometry*> dependents;
  if (mode == 1) object->GetRemovalDependents(dependents);
  _objects.erase(it);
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
    object->_container = nullptr;
    object->Release();
  }
}

KelGeometry* KelGeoFactory::GetObject(int index) const {
  return index >= 0 && index < GetObjectCount() ? _objects[static_cast<size_t>(index)] : nullptr;
}

KelGeometry* KelGeoFactory::FindObjectFromTag(unsigned int tag) const {
  for (KelGeometry* g : _objects)
    if (g->_tag == tag) return g;
  return nullptr;
}

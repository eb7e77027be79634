#pragma once
#include <cstddef>
#include <vector>

#include "KelBaseUnknown.h"
#include "KelGeoTypeCodes.h"

class KelGeoFactory;
class KelGeometry;

// The debug name of a host object, for traces only: the module names its faces in the host's
// debug mode. A null or empty name forgets the object's name; an object's name goes with it.
void KelIGevObjectPutName(KelGeometry* object, const char* name);
// Null when the object has no name.
const char* KelIGevObjectGetName(const KelGeometry* object);

// Every host object of the modeler, geometry and topological cells alike: reference counted,
// with a host type code, a persistent tag and its container (the factory that made it).
// The factory holds one reference on each object it contains; Remove takes the object out
// (GetContainer answers null from then on) and drops that reference, so the object goes at
// the last Release of whoever still holds it.
class KelGeometry : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelGeometry)
 public:
  // The host type code of the object's own class.
  virtual unsigned int GetTypeId() const = 0;
  // The host type test: true when the object is of the type code or of a kind below it
  // (the tree of kinds is read from the codes, see KelGeoTypeCodes.h).
  virtual bool IsATypeOf(unsigned int typeCode) const { return KelIsTypeCodeOf(GetTypeId(), typeCode); }

  // The geometry mode: the ordinary state, or explicit geometry, which a geometry user marks
  // to keep as it is while it relies on it, and gives back afterwards.
  enum { ImplicitMode = 7, ExplicitMode = 8 };
  int GetGeometryMode() const { return _mode; }
  void SetGeometryMode(int mode) { _mode = mode; }
  bool IsExplicit() const { return _mode == ExplicitMode; }

  // The objects that leave the factory with this one when it is removed with mode 1 (a body
  // takes the cells and domains that are its alone). Nothing by default.
  virtual void GetRemovalDependents(std::vector<KelGeometry*>& dependents) const { (void)dependents; }

  unsigned int GetPersistentTag() const { return _tag; }
  KelGeoFactory* GetContainer() const { return _container; }

 protected:
  KelGeometry() = default;
  ~KelGeometry() override;

 private:
  friend class KelGeoFactory;
  KelGeoFactory* _container = nullptr;
  unsigned int _tag = 0;
  size_t _slot = 0;  // the place in the factory's list
  int _mode = ImplicitMode;
};

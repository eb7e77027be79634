#pragma once
#include <vector>

#include "KelGeometry.h"
#include "KelTolerance.h"

// The host's geometric factory: the container of the geometry and cells it makes, with the
// resolution it was made with (0.001 when none is given) and the tolerance object of that
// resolution. The factory's destruction drops its references on what it still contains.
class KelGeoFactory : public KelBaseUnknown {
  KEL_DECLARE_CLASS(KelGeoFactory)
 public:
  explicit KelGeoFactory(double resolution = 0.001);

  // The resolution; the argument is the host's query kind (0: the model resolution).
  double GetResolution(int kind = 0) const;
  const KelTolerance& GetTolerance() const { return _tolerance; }

  // Takes the new object into the factory: gives it its tag and container. The factory
  // takes over the maker's reference; the returned pointer is borrowed.
  template <class T>
  T* Adopt(T* object) { AdoptObject(object); return object; }
  // Takes the object out of the factory and drops the factory's reference. mode is the
  // host's removal mode (0: the object alone); answers 1 when the object was contained.
  int Remove(KelGeometry* object, int mode = 0);
  // The object of a persistent tag, or null.
  KelGeometry* FindObjectFromTag(unsigned int tag) const;
  int GetObjectCount() const { return static_cast<int>(_objects.size()); }

 protected:
  ~KelGeoFactory() override;

 private:
  void AdoptObject(KelGeometry* object);
  KelTolerance _tolerance;
  std::vector<KelGeometry*> _objects;  // one reference each
  unsigned int _nextTag = 1;
};

#pragma once
#include "KelListPtr.h"

// The host geometry a caller gives an M object, with one reference held on each entry, so
// that it lives as long as the M object whatever its factory does meanwhile. The geometry's
// class must be complete where the list's members are used: in the M classes' sources.
template <class T>
class KelMMMHeldGeometry {
 public:
  KelMMMHeldGeometry() = default;
  ~KelMMMHeldGeometry() { Assign(KelListPtr<T>()); }
  KelMMMHeldGeometry(const KelMMMHeldGeometry&) = delete;
  KelMMMHeldGeometry& operator=(const KelMMMHeldGeometry&) = delete;

  void Append(T* geometry) {
    if (geometry) geometry->AddRef();
    _list.Append(geometry);
  }
  // The new entries are held before the old ones are let go, which may be the same.
  void Assign(const KelListPtr<T>& list) {
    for (int i = 1; i <= list.Size(); ++i)
      if (list[i]) list[i]->AddRef();
    KelListPtr<T> old = _list;
    _list = list;
    for (int i = 1; i <= old.Size(); ++i)
      if (old[i]) old[i]->Release();
  }
  const KelListPtr<T>& Get() const { return _list; }
  int Size() const { return _list.Size(); }
  T* operator[](int position) const { return _list[position]; }

 private:
  KelListPtr<T> _list;
};

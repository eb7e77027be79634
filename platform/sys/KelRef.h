#pragma once
#include <utility>

// Holds one reference on a reference-counted host object and drops it when it goes.
// Adopt takes over a reference the caller already owns; the constructor from a raw pointer
// adds one of its own.
template <class T>
class KelRef {
 public:
  KelRef() = default;
  explicit KelRef(T* object) : _p(object) { if (_p) _p->AddRef(); }
  KelRef(const KelRef& other) : KelRef(other._p) {}
  KelRef(KelRef&& other) noexcept : _p(std::exchange(other._p, nullptr)) {}
  ~KelRef() { Reset(); }
  KelRef& operator=(KelRef other) noexcept { std::swap(_p, other._p); return *this; }

  static KelRef Adopt(T* owned) { KelRef r; r._p = owned; return r; }
  void Reset() { if (_p) std::exchange(_p, nullptr)->Release(); }
  // Hands the reference to the caller.
  T* Detach() { return std::exchange(_p, nullptr); }

  T* Get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }

 private:
  T* _p = nullptr;
};

#pragma once
#include "KelRawCollPV.h"

// A typed view of the host's pointer list; same 1-based rules, never owns its members.
template <class T>
class KelListPtr : public KelRawCollPV {
 public:
  explicit KelListPtr(int capacity = 0) : KelRawCollPV(capacity) {}
  T* operator[](int position) const { return static_cast<T*>(KelRawCollPV::operator[](position)); }
  void Set(int position, T* value) { KelRawCollPV::Set(position, value); }
  int Append(T* value) { return KelRawCollPV::Append(value); }
  int Append(const KelListPtr& other) {
    for (int i = 1; i <= other.Size(); ++i) Append(other[i]);
    return Size();
  }
  int InsertAt(int position, T* value) { return KelRawCollPV::InsertAt(position, value); }
  int InsertAfter(int position, T* value) { return KelRawCollPV::InsertAfter(position, value); }
  int Locate(const T* value, int from = 1) const { return KelRawCollPV::Locate(value, from); }
  int RemoveValue(const T* value) { return KelRawCollPV::RemoveValue(value); }
  // The comparator of the members' own type, seen through the untyped list.
  template <int (*Compare)(const T*, const T*)>
  void Sort() {
    KelRawCollPV::Sort([](const void* a, const void* b) { return Compare(static_cast<const T*>(a), static_cast<const T*>(b)); });
  }
};

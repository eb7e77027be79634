#pragma once
#include <algorithm>

#include "KelNullTrap.h"

// A small growable array of pointers that keeps its first ten entries inside the object, so
// that the short work lists of the module need no heap allocation; beyond, the capacity
// doubles. Positions are 1-based; reading outside 1 to the size is a broken invariant. It never
// owns what it points to, and is not copied (its entries may lie inside it).
template <class T>
class KelM2TuvPtrArray {
 public:
  static constexpr int InlineCapacity = 10;

  explicit KelM2TuvPtrArray(int capacity = InlineCapacity)
      : _Size(0), _capacity(InlineCapacity), _inline{}, _data(_inline) {
    if (capacity > InlineCapacity) {
      _capacity = capacity;
      _data = new T*[static_cast<size_t>(capacity)];
    }
  }
  ~KelM2TuvPtrArray() { FreeBlock(); }
  KelM2TuvPtrArray(const KelM2TuvPtrArray&) = delete;
  KelM2TuvPtrArray& operator=(const KelM2TuvPtrArray&) = delete;

  int Size() const { return _Size; }
  int Capacity() const { return _capacity; }

  T* operator[](int iPos) const {
    if (!(iPos > 0 && iPos <= _Size)) KelFatalErrorSimple("iPos > 0 && iPos <= _Size", __FILE__, __LINE__);
    return _data[iPos - 1];
  }

  void Append(T* pointer) {
    if (_Size == _capacity) Grow();
    _data[_Size++] = pointer;
  }

  // With flag 1 a heap block is given back and the array returns to its inline slots.
  void RemoveAll(int flag) {
    _Size = 0;
    if (flag != 1 || _capacity <= InlineCapacity) return;
    FreeBlock();
    _capacity = InlineCapacity;
    _data = _inline;
  }

 private:
  void Grow() {
    const int capacity = 2 * _capacity;
    T** block = new T*[static_cast<size_t>(capacity)];
    std::copy(_data, _data + _Size, block);
    FreeBlock();
    _data = block;
    _capacity = capacity;
  }
  void FreeBlock() {
    if (_capacity > InlineCapacity) delete[] _data;
  }

  int _Size;
  int _capacity;
  T* _inline[InlineCapacity];
  T** _data;  // _inline while the capacity is InlineCapacity
};

/*
 * Keeps an ordered list of values in a std::vector and turns the host's 1-based positions into
 * vector offsets. Access by position, insertion and removal go through Index, which checks the
 * range first, while searches count positions themselves and use 0 for not found. Elements are
 * held by value, so copying a list copies its elements.
 */
#pragma once
#include <algorithm>
#include <vector>

#include "KelNullTrap.h"

// The host's lists of values (ints, doubles, strings). Positions are 1-based; a position out
// of range goes to the fatal routine; Locate answers 0 when the value is absent.
template <class T>
class KelRawCollVal {
 public:
  explicit KelRawCollVal(int capacity = 0) {
    if (capacity > 0) _items.reserve(static_cast<size_t>(capacity));
  }
  virtual ~KelRawCollVal() = default;
  KelRawCollVal(const KelRawCollVal&) = default;
  KelRawCollVal& operator=(const KelRawCollVal&) = default;

  int Size() const { return static_cast<int>(_items.size()); }
  const T& operator[](int position) const { return _items[Index(position, Size())]; }
  T& operator[](int position) { return _items[Index(position, Size())]; }
  void Set(int position, const T& value) { _items[Index(position, Size())] = value; }
  int Append(const T& value) { _items.push_back(value); return Size(); }
  int InsertAt(int position, const T& value) {
    // The upper bound is Size() + 1 here, so inserting at that position appends: with 3 entries,
    // position 4 gives offset 3, the end of the vector.
    _items.insert(_items.begin() + static_cast<long>(Index(position, Size() + 1)), value);
    return Size();
  }
  int Locate(const T& value, int from = 1) const {
    // A start below 1 is raised to 1, and one past the end skips the loop and gives 0.
    for (int i = std::max(from, 1); i <= Size(); ++i)
      if (_items[static_cast<size_t>(i - 1)] == value) return i;
    return 0;
  }
  int RemoveValue(const T& value) {
    int position = Locate(value);
    if (position) RemovePosition(position);
    return position;
  }
  void RemovePosition(int position) { _items.erase(_items.begin() + static_cast<long>(Index(position, Size()))); }
  void RemoveAll() { _items.clear(); }
  // Each value is searched among those already kept, so the cost grows with the square of the
  // size: 5, 7, 5 keeps 5, 7 and answers 1.
  int RemoveDuplicates() {
    std::vector<T> kept;
    for (const T& v : _items)
      if (std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
    int gone = Size() - static_cast<int>(kept.size());
    _items.swap(kept);
    return gone;
  }
  void Reverse() { std::reverse(_items.begin(), _items.end()); }

 private:
  static size_t Index(int position, int last) {
    if (position < 1 || position > last)
      KelFatalErrorSimple("KelRawCollVal position out of range", __FILE__, __LINE__);
    return static_cast<size_t>(position - 1);
  }
  std::vector<T> _items;
};

using KelRawCollint = KelRawCollVal<int>;
using KelRawColldouble = KelRawCollVal<double>;

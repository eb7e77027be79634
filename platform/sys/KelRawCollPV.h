#pragma once
#include <cstddef>
#include <vector>

// The host's list of pointers. Positions are 1-based; a position out of range is a broken
// invariant and goes to the fatal routine. Locate answers 0 when the value is absent.
// The list never owns what it points to.
class KelRawCollPV {
 public:
  explicit KelRawCollPV(int capacity = 0);
  virtual ~KelRawCollPV();
  KelRawCollPV(const KelRawCollPV&) = default;
  KelRawCollPV& operator=(const KelRawCollPV&) = default;

  int Size() const { return static_cast<int>(_items.size()); }
  void* operator[](int position) const;
  void Set(int position, void* value);
  // Both return the new size.
  int Append(void* value);
  int InsertAt(int position, void* value);  // 1..Size()+1
  int InsertAfter(int position, void* value) { return InsertAt(position + 1, value); }
  int Locate(const void* value, int from = 1) const;
  // Remove answers the position the value had (0 when absent) and removes its first entry.
  int RemoveValue(const void* value);
  void RemovePosition(int position);
  void RemoveAll() { _items.clear(); }
  // Keeps the first entry of every value, in order; answers how many went.
  int RemoveDuplicates();
  void Swap(int p1, int p2);
  void Reverse();
  // Orders the entries by the comparator (negative: the first goes before the second), equal
  // entries keeping their order.
  void Sort(int (*compare)(const void*, const void*));
  // The same size and the same entries in the same order.
  bool IsEqual(const KelRawCollPV& other) const { return _items == other._items; }

 private:
  void CheckPosition(int position, int last) const;
  std::vector<void*> _items;
};

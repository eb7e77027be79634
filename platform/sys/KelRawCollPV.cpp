/*
 * Holds untyped pointers in a vector and presents them at positions from 1 to Size(). Methods that
 * take a position to read or change check it first and throw a fatal error when it is out of
 * range, leaving the list untouched. Position 0 is thereby free to mean "not found" in searches.
 */
#include "KelRawCollPV.h"

#include <algorithm>
#include <unordered_set>

#include "KelNullTrap.h"

KelRawCollPV::KelRawCollPV(int capacity) {
  if (capacity > 0) _items.reserve(static_cast<size_t>(capacity));
}

KelRawCollPV::~KelRawCollPV() = default;

void KelRawCollPV::CheckPosition(int position, int last) const {
  if (position < 1 || position > last)
    KelFatalErrorSimple("KelRawCollPV position out of range", __FILE__, __LINE__);
}

void* KelRawCollPV::operator[](int position) const {
  CheckPosition(position, Size());
  return _items[static_cast<size_t>(position - 1)];
}

void KelRawCollPV::Set(int position, void* value) {
  CheckPosition(position, Size());
  _items[static_cast<size_t>(position - 1)] = value;
}

int KelRawCollPV::Append(void* value) {
  _items.push_back(value);
  return Size();
}

int KelRawCollPV::InsertAt(int position, void* value) {
  // Size() + 1 is allowed here, so inserting just past the end appends, even into an empty list.
  CheckPosition(position, Size() + 1);
  _items.insert(_items.begin() + (position - 1), value);
  return Size();
}

// A start below 1 is raised to 1, and one past the end finds nothing, so passing the last result
// plus 1 continues a search.
int KelRawCollPV::Locate(const void* value, int from) const {
  for (int i = std::max(from, 1); i <= Size(); ++i)
    if (_items[static_cast<size_t>(i - 1)] == value) return i;
  return 0;
}

// Removes the first match only and answers the position it had.
int KelRawCollPV::RemoveValue(const void* value) {
  int position = Locate(value);
  if (position) RemovePosition(position);
  return position;
}

void KelRawCollPV::RemovePosition(int position) {
  CheckPosition(position, Size());
  _items.erase(_items.begin() + (position - 1));
}

int KelRawCollPV::RemoveDuplicates() {
  std::unordered_set<void*> seen;
  size_t before = _items.size();
  // The first occurrence stays and order is preserved: a, b, a, c, b becomes a, b, c and answers
  // 2. Null members count as equal to each other.
  _items.erase(std::remove_if(_items.begin(), _items.end(),
                              [&](void* p) { return !seen.insert(p).second; }),
               _items.end());
  return static_cast<int>(before - _items.size());
}

void KelRawCollPV::Swap(int p1, int p2) {
  CheckPosition(p1, Size());
  CheckPosition(p2, Size());
  std::swap(_items[static_cast<size_t>(p1 - 1)], _items[static_cast<size_t>(p2 - 1)]);
}

void KelRawCollPV::Reverse() { std::reverse(_items.begin(), _items.end()); }

void KelRawCollPV::Sort(int (*compare)(const void*, const void*)) {
  KEL_NULLTRAP(compare);
  // The comparator receives the members themselves, not the addresses of slots as with qsort, and
  // a negative answer puts a first. Members that compare equal keep their order.
  std::stable_sort(_items.begin(), _items.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

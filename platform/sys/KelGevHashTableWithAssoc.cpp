/*
 * Keeps keys and values in two parallel vectors, in insertion order, with a hash index from each
 * key to its slot. All three must change together: a key's index entry gives its position in both
 * vectors.
 */
#include "KelGevHashTableWithAssoc.h"

KelGevHashTableWithAssoc::KelGevHashTableWithAssoc(int size) {
  if (size > 0) _index.reserve(static_cast<size_t>(size));
}

int KelGevHashTableWithAssoc::Insert(const void* key, void* value) {
  if (_index.count(key)) return 0;
  // The size before the push is the slot the key is about to take.
  _index.emplace(key, _keys.size());
  _keys.push_back(key);
  _values.push_back(value);
  return 1;
}

void* KelGevHashTableWithAssoc::LocateAssoc(const void* key, int* found) const {
  auto it = _index.find(key);
  // A stored null value and an absent key both return null, so only found tells them apart.
  if (found) *found = it != _index.end() ? 1 : 0;
  return it != _index.end() ? _values[it->second] : nullptr;
}

int KelGevHashTableWithAssoc::SetAssoc(const void* key, void* value) {
  auto it = _index.find(key);
  if (it == _index.end()) return 0;
  _values[it->second] = value;
  return 1;
}

int KelGevHashTableWithAssoc::Remove(const void* key) {
  auto it = _index.find(key);
  if (it == _index.end()) return 0;
  size_t slot = it->second;
  _index.erase(it);
  _keys.erase(_keys.begin() + static_cast<long>(slot));
  _values.erase(_values.begin() + static_cast<long>(slot));
  // Closes the gap in the index: with A, B, C in slots 0, 1, 2, removing A moves B to 0 and C to
  // 1. This visits the whole index, so removal costs linear time.
  for (auto& entry : _index)
    if (entry.second > slot) --entry.second;
  return 1;
}

const void* KelGevHashTableWithAssoc::GetKey(int index) const {
  return index >= 0 && index < Size() ? _keys[static_cast<size_t>(index)] : nullptr;
}

void* KelGevHashTableWithAssoc::GetAssoc(int index) const {
  return index >= 0 && index < Size() ? _values[static_cast<size_t>(index)] : nullptr;
}

void KelGevHashTableWithAssoc::RemoveAll() {
  _keys.clear();
  _values.clear();
  _index.clear();
}

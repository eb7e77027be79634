#include "KelSysSimpleHashTable.h"

#include <algorithm>

#include "KelNullTrap.h"

KelSysSimpleHashTable::KelSysSimpleHashTable(KeyFunction key, CompareFunction compare, int buckets)
    : _key(key), _compare(compare), _buckets(static_cast<size_t>(std::max(buckets, 1))) {
  if (!_key || !_compare) KelGevnull(__FILE__, __LINE__);
}

int KelSysSimpleHashTable::Insert(void* object) {
  if (Locate(object)) return 0;
  _buckets[BucketOf(_key(object))].push_back(object);
  ++_size;
  return 1;
}

void* KelSysSimpleHashTable::KeyLocate(unsigned int key) const {
  for (void* p : _buckets[BucketOf(key)])
    if (_key(p) == key) return p;
  return nullptr;
}

void* KelSysSimpleHashTable::KeyLocateNext(unsigned int key, const void* after) const {
  bool passed = after == nullptr;
  for (void* p : _buckets[BucketOf(key)]) {
    if (_key(p) != key) continue;
    if (passed) return p;
    passed = p == after;
  }
  return nullptr;
}

void* KelSysSimpleHashTable::Locate(void* object) const {
  for (void* p : _buckets[BucketOf(_key(object))])
    if (_compare(p, object)) return p;
  return nullptr;
}

int KelSysSimpleHashTable::Remove(void* object) {
  auto& bucket = _buckets[BucketOf(_key(object))];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if (_compare(*it, object)) {
      bucket.erase(it);
      --_size;
      return 1;
    }
  }
  return 0;
}

void* KelSysSimpleHashTable::Get(int index) const {
  if (index < 0 || index >= _size) return nullptr;
  for (const auto& bucket : _buckets) {
    if (index < static_cast<int>(bucket.size())) return bucket[static_cast<size_t>(index)];
    index -= static_cast<int>(bucket.size());
  }
  return nullptr;
}

void KelSysSimpleHashTable::RemoveAll() {
  for (auto& bucket : _buckets) bucket.clear();
  _size = 0;
}

int KelSysSimpleHashTable::GetEmptyBucketCount() const {
  return static_cast<int>(std::count_if(_buckets.begin(), _buckets.end(),
                                        [](const std::vector<void*>& b) { return b.empty(); }));
}

int KelSysSimpleHashTable::GetCollisionCount() const {
  int collisions = 0;
  for (const auto& bucket : _buckets)
    if (bucket.size() > 1) collisions += static_cast<int>(bucket.size()) - 1;
  return collisions;
}

int KelSysSimpleHashTable::GetBucketLength(int bucket) const {
  if (bucket < 0 || bucket >= GetBucketCount()) return 0;
  return static_cast<int>(_buckets[static_cast<size_t>(bucket)].size());
}

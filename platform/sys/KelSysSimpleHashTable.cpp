/*
 * Stores pointers in fixed buckets for the indexed walk and, beside them, in a map by key for
 * searches. _slotOf ties the two together by giving each stored pointer its slot, so a removal
 * need not scan the bucket. Insert and Remove must update all three, along with the live counts
 * and _size. Get remembers the bucket it ended in, and every change of content resets that cursor.
 */
#include "KelSysSimpleHashTable.h"

#include <algorithm>

#include "KelNullTrap.h"

KelSysSimpleHashTable::KelSysSimpleHashTable(KeyFunction key, CompareFunction compare, int buckets)
    : _key(key), _compare(compare), _buckets(static_cast<size_t>(std::max(buckets, 1))) {
  if (!_key || !_compare) KelGevnull(__FILE__, __LINE__);
}

int KelSysSimpleHashTable::Insert(void* object) {
  if (!object || Locate(object)) return 0;
  const unsigned int key = _key(object);
  Bucket& bucket = _buckets[BucketOf(key)];
  // The size before the push is the slot the new entry is about to take.
  _slotOf[object] = bucket.slots.size();
  bucket.slots.push_back(object);
  ++bucket.live;
  _byKey[key].push_back(object);
  ++_size;
  // A changed live count shifts the index of the entries in later buckets, so the remembered base
  // can no longer be used.
  Forget();
  return 1;
}

void* KelSysSimpleHashTable::KeyLocate(unsigned int key) const {
  const auto found = _byKey.find(key);
  return found != _byKey.end() && !found->second.empty() ? found->second.front() : nullptr;
}

void* KelSysSimpleHashTable::KeyLocateNext(unsigned int key, const void* after) const {
  const auto found = _byKey.find(key);
  if (found == _byKey.end()) return nullptr;
  // With after null the first entry is returned at once; with after not among the entries of this
  // key, the loop runs out and gives null.
  bool passed = after == nullptr;
  for (void* p : found->second) {
    if (passed) return p;
    passed = p == after;
  }
  return nullptr;
}

void* KelSysSimpleHashTable::Locate(void* object) const {
  if (!object) return nullptr;
  const auto found = _byKey.find(_key(object));
  if (found == _byKey.end()) return nullptr;
  for (void* p : found->second)
    if (_compare(p, object)) return p;
  return nullptr;
}

int KelSysSimpleHashTable::Remove(void* object) {
  if (!object) return 0;
  const unsigned int key = _key(object);
  const auto found = _byKey.find(key);
  if (found == _byKey.end()) return 0;
  std::vector<void*>& same = found->second;
  const auto it = std::find_if(same.begin(), same.end(), [&](void* p) { return _compare(p, object) != 0; });
  if (it == same.end()) return 0;
  // The stored pointer may differ from object, which is only equal to it under the comparison;
  // _slotOf knows the stored one.
  void* stored = *it;
  same.erase(it);
  if (same.empty()) _byKey.erase(found);
  Bucket& bucket = _buckets[BucketOf(key)];
  const auto slot = _slotOf.find(stored);
  bucket.slots[slot->second] = nullptr;
  _slotOf.erase(slot);
  --bucket.live;
  ++bucket.dead;
  // Packed once the holes outnumber the entries, so that packing costs each removal little.
  if (bucket.dead > bucket.live + 8) Pack(bucket);
  --_size;
  Forget();
  return 1;
}

// Closes the holes in place, keeping the order: a, null, b becomes a, b, and the slot of b goes
// from 2 to 1. Writing during the loop is sound because to never passes the slot being read.
void KelSysSimpleHashTable::Pack(Bucket& bucket) const {
  if (!bucket.dead) return;
  size_t to = 0;
  for (void* p : bucket.slots) {
    if (!p) continue;
    _slotOf[p] = to;
    bucket.slots[to++] = p;
  }
  bucket.slots.resize(to);
  bucket.dead = 0;
}

void* KelSysSimpleHashTable::Get(int index) const {
  if (index < 0 || index >= _size) return nullptr;
  size_t b = 0;
  int base = 0;
  // An index before the remembered bucket starts again from bucket 0. With live counts 2, 0, 3,
  // index 3 passes two buckets, reaches base 2 and takes slot 1 of the third.
  if (index >= _cursorBase) b = _cursorBucket, base = _cursorBase;
  for (; b < _buckets.size(); ++b) {
    Bucket& bucket = _buckets[b];
    if (index < base + bucket.live) {
      _cursorBucket = b;
      _cursorBase = base;
      // Without holes, the offset from base is the slot itself.
      Pack(bucket);
      return bucket.slots[static_cast<size_t>(index - base)];
    }
    base += bucket.live;
  }
  return nullptr;
}

void KelSysSimpleHashTable::RemoveAll() {
  for (Bucket& bucket : _buckets) bucket = Bucket();
  _byKey.clear();
  _slotOf.clear();
  _size = 0;
  Forget();
}

int KelSysSimpleHashTable::GetEmptyBucketCount() const {
  return static_cast<int>(std::count_if(_buckets.begin(), _buckets.end(), [](const Bucket& b) { return b.live == 0; }));
}

// Each entry beyond the first in its bucket counts as one collision: live counts 1, 3, 0 give 2.
int KelSysSimpleHashTable::GetCollisionCount() const {
  int collisions = 0;
  for (const Bucket& bucket : _buckets)
    if (bucket.live > 1) collisions += bucket.live - 1;
  return collisions;
}

int KelSysSimpleHashTable::GetBucketLength(int bucket) const {
  if (bucket < 0 || bucket >= GetBucketCount()) return 0;
  return _buckets[static_cast<size_t>(bucket)].live;
}

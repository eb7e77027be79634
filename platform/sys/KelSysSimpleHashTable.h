#pragma once
#include <cstddef>
#include <vector>

// The host's simple hash table of pointers, with a key callback and a comparison callback
// (1 when two entries are the same). Buckets are fixed at construction; each keeps its
// entries in insertion order, and the indexed walk goes bucket by bucket.
class KelSysSimpleHashTable {
 public:
  using KeyFunction = unsigned int (*)(void*);
  using CompareFunction = int (*)(void*, void*);

  KelSysSimpleHashTable(KeyFunction key, CompareFunction compare, int buckets);

  // Answers 1 when inserted, 0 when an equal entry is already there (nothing inserted).
  int Insert(void* object);
  // The first entry whose hash key is key, in its bucket's order; null when none.
  void* KeyLocate(unsigned int key) const;
  // The entry whose hash key is key that follows after in its bucket's order (the first one
  // when after is null); null when none. Walks the entries that share a key.
  void* KeyLocateNext(unsigned int key, const void* after) const;
  // The stored entry equal to object under the comparison; null when none.
  void* Locate(void* object) const;
  // Removes the entry equal to object; answers 1 when something went.
  int Remove(void* object);
  // 0-based over all entries; null out of range.
  void* Get(int index) const;
  int Size() const { return _size; }
  void RemoveAll();
  int GetBucketCount() const { return static_cast<int>(_buckets.size()); }
  int GetEmptyBucketCount() const;
  int GetCollisionCount() const;
  // The number of entries of a bucket (0-based); 0 out of range.
  int GetBucketLength(int bucket) const;

 private:
  size_t BucketOf(unsigned int key) const { return key % _buckets.size(); }
  KeyFunction _key;
  CompareFunction _compare;
  std::vector<std::vector<void*>> _buckets;
  int _size = 0;
};

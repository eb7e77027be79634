#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

// The host's simple hash table of pointers, with a key callback and a comparison callback
// (1 when two entries are the same). Buckets are fixed at construction; each keeps its
// entries in insertion order, and the indexed walk goes bucket by bucket. Entries that the
// comparison finds equal must have the same key, as in any hash table: a search looks only at
// the entries of its key, so that its cost does not grow with the bucket's length. Null is not
// an entry.
class KelSysSimpleHashTable {
 public:
  using KeyFunction = unsigned int (*)(void*);
  using CompareFunction = int (*)(void*, void*);

  KelSysSimpleHashTable(KeyFunction key, CompareFunction compare, int buckets);

  // Answers 1 when inserted, 0 when an equal entry is already there or object is null
  // (nothing inserted).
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
  // 0-based over all entries; null out of range. A walk by increasing index costs the same
  // for each step.
  void* Get(int index) const;
  int Size() const { return _size; }
  void RemoveAll();
  int GetBucketCount() const { return static_cast<int>(_buckets.size()); }
  int GetEmptyBucketCount() const;
  int GetCollisionCount() const;
  // The number of entries of a bucket (0-based); 0 out of range.
  int GetBucketLength(int bucket) const;

 private:
  // A bucket's entries in insertion order; a removed entry leaves a null slot until the
  // bucket is packed again.
  struct Bucket {
    std::vector<void*> slots;
    int live = 0, dead = 0;
  };
  size_t BucketOf(unsigned int key) const { return key % _buckets.size(); }
  void Pack(Bucket& bucket) const;
  void Forget() const { _cursorBucket = 0, _cursorBase = 0; }

  KeyFunction _key;
  CompareFunction _compare;
  mutable std::vector<Bucket> _buckets;
  // The entries of each key, in insertion order (which is their order in their bucket).
  std::unordered_map<unsigned int, std::vector<void*>> _byKey;
  // The slot of each entry in its bucket.
  mutable std::unordered_map<const void*, size_t> _slotOf;
  int _size = 0;
  // Where the last indexed access ended: the bucket and the index of its first entry.
  mutable size_t _cursorBucket = 0;
  mutable int _cursorBase = 0;
};

#pragma once
#include <cstdint>
#include <memory>

class KelM2TuvMigrObject;
class KelSysSimpleHashTable;

// The callbacks of the engine's key table. The hash key is the low 32 bits of the migration
// key (0 for a null object).
unsigned int KelM2TuvMigrObjectKey(void* object);
// Entries are told apart as objects: 1 only for the same object. Two objects may be given one
// key (the engine's store decides whether that is tolerated), and each must then stay in the
// table and leave it as itself; a comparison by key would refuse the second or take the first
// out in its place.
int KelM2TuvMigrObjectCompare(void* a, void* b);

// The engine's table of the migration objects that carry a key: stored when made, found by
// the caller's key, walked by index, removed when destroyed. A copy shares the host table.
// Every operation on a table whose host table could not be made does nothing.
class KelM2TuvMigrObjectHTab {
 public:
  using KeyFunction = unsigned int (*)(void*);
  using CompareFunction = int (*)(void*, void*);

  KelM2TuvMigrObjectHTab(KeyFunction key, CompareFunction compare, int buckets);
  ~KelM2TuvMigrObjectHTab();
  KelM2TuvMigrObjectHTab(const KelM2TuvMigrObjectHTab&) = default;
  KelM2TuvMigrObjectHTab& operator=(const KelM2TuvMigrObjectHTab&) = default;

  // An object already in the table is not added again.
  void Insert(KelM2TuvMigrObject* object);
  // The first stored object whose whole key is key; null when none. Keys that share their
  // low 32 bits fall into one place of the table and are told apart here.
  KelM2TuvMigrObject* KeyLocate(uint64_t key) const;
  // The table's entry of the object, non-null when it is stored.
  void* Locate(KelM2TuvMigrObject* object) const;
  void Remove(KelM2TuvMigrObject* object);
  // 0-based, in the table's order; null out of range.
  KelM2TuvMigrObject* Get(int i) const;
  int Size() const;
  // The objects stay alive.
  void RemoveAll();
  // Size, buckets, empty buckets and collisions on the main trace channel.
  void PrintStats() const;

 private:
  std::shared_ptr<KelSysSimpleHashTable> _table;  // null when it could not be made
};

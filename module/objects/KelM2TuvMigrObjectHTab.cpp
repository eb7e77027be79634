/*
 * Finds migration objects through a host hash table that sees only 32 bits of their 64-bit key.
 * The key callback takes that value from a stored object, and KeyLocate cuts the same value from a
 * caller's key and then compares whole keys. The other operations work on the object itself. The
 * table pointer is null after a failed allocation, so it is tested before each use.
 */
#include "KelM2TuvMigrObjectHTab.h"

#include <new>

#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTracePrint.h"
#include "KelSysSimpleHashTable.h"

unsigned int KelM2TuvMigrObjectKey(void* object) {
  if (!object) return 0;
  return static_cast<unsigned int>(static_cast<KelM2TuvMigrObject*>(object)->GetId() & 0xFFFFFFFFu);
}

int KelM2TuvMigrObjectCompare(void* a, void* b) { return a == b ? 1 : 0; }

KelM2TuvMigrObjectHTab::KelM2TuvMigrObjectHTab(KeyFunction key, CompareFunction compare, int buckets)
    : _table(new (std::nothrow) KelSysSimpleHashTable(key, compare, buckets)) {}

KelM2TuvMigrObjectHTab::~KelM2TuvMigrObjectHTab() = default;

void KelM2TuvMigrObjectHTab::Insert(KelM2TuvMigrObject* object) {
  if (_table && object) _table->Insert(object);
}

KelM2TuvMigrObject* KelM2TuvMigrObjectHTab::KeyLocate(uint64_t key) const {
  if (!_table) return nullptr;
  // Must cut the key exactly as KelM2TuvMigrObjectKey does, otherwise stored objects would be
  // sought under the wrong hash.
  const unsigned int hash = static_cast<unsigned int>(key & 0xFFFFFFFFu);
  auto* first = static_cast<KelM2TuvMigrObject*>(_table->KeyLocate(hash));
  // Keys 0x100000005 and 0x200000005 both hash to 5, so a hit proves only the low half of the key.
  if (!first || first->GetId() == key) return first;
  // Another key with the same low bits comes first: walk on in the table's order, which
  // keeps the entries of one hash key in the order they were stored.
  for (int i = 0; i < _table->Size(); ++i) {
    auto* object = static_cast<KelM2TuvMigrObject*>(_table->Get(i));
    if (object->GetId() == key) return object;
  }
  return nullptr;
}

void* KelM2TuvMigrObjectHTab::Locate(KelM2TuvMigrObject* object) const {
  return _table && object ? _table->Locate(object) : nullptr;
}

void KelM2TuvMigrObjectHTab::Remove(KelM2TuvMigrObject* object) {
  if (Locate(object)) _table->Remove(object);
}

KelM2TuvMigrObject* KelM2TuvMigrObjectHTab::Get(int i) const {
  return _table ? static_cast<KelM2TuvMigrObject*>(_table->Get(i)) : nullptr;
}

int KelM2TuvMigrObjectHTab::Size() const { return _table ? _table->Size() : 0; }

void KelM2TuvMigrObjectHTab::RemoveAll() {
  if (_table) _table->RemoveAll();
}

void KelM2TuvMigrObjectHTab::PrintStats() const {
  if (!_table) return;
  OutPrintf("KelM2TuvMigrObjectHTab : size %d : buckets %d : empty buckets %d : collisions %d\n", _table->Size(),
            _table->GetBucketCount(), _table->GetEmptyBucketCount(), _table->GetCollisionCount());
}

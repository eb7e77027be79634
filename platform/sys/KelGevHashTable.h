/*
 * Keeps a set of pointers by storing each as a key with a null value in the associative table,
 * which supplies the duplicate check, insertion order and indexed walk.
 */
#pragma once
#include "KelGevHashTableWithAssoc.h"

// The host's set of pointers, in insertion order.
class KelGevHashTable {
 public:
  explicit KelGevHashTable(int size = 7) : _table(size) {}
  int Insert(const void* key) { return _table.Insert(key, nullptr); }
  int Locate(const void* key) const { return _table.Locate(key); }
  int Remove(const void* key) { return _table.Remove(key); }
  int Size() const { return _table.Size(); }
  const void* Get(int index) const { return _table.GetKey(index); }
  void RemoveAll() { _table.RemoveAll(); }

 private:
  KelGevHashTableWithAssoc _table;
};

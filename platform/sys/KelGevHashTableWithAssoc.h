#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

// The host's table from a pointer key to a pointer-sized value. Keys keep their insertion
// order for the indexed walk.
class KelGevHashTableWithAssoc {
 public:
  explicit KelGevHashTableWithAssoc(int size = 7);
  // Answers 1 when inserted, 0 when the key was already there (its value is kept).
  int Insert(const void* key, void* value);
  // The value of the key, or null; found (when given) says whether the key is there.
  void* LocateAssoc(const void* key, int* found = nullptr) const;
  int Locate(const void* key) const { return _index.count(key) ? 1 : 0; }
  // Sets the value of a present key; answers 0 when the key is absent.
  int SetAssoc(const void* key, void* value);
  int Remove(const void* key);
  int Size() const { return static_cast<int>(_keys.size()); }
  // 0-based; null out of range.
  const void* GetKey(int index) const;
  void* GetAssoc(int index) const;
  void RemoveAll();

 private:
  std::vector<const void*> _keys;
  std::vector<void*> _values;
  std::unordered_map<const void*, size_t> _index;
};

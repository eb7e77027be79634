#pragma once
#include <cstdint>

// What a reader learns from the header of an object record: the object's type code, its
// id and its migration key. The constructor sets no field: a header is filled by a reader.
class KelM2TuvGenericHeader {
 public:
  KelM2TuvGenericHeader() {}
  virtual ~KelM2TuvGenericHeader() = default;

  int GetType() const { return _type; }
  void SetType(int type) { _type = type; }
  int GetID() const { return _id; }
  void SetID(int id) { _id = id; }
  uint64_t GetKey() const { return _key; }
  void SetKey(uint64_t key) { _key = key; }

 private:
  int _type;
  int _id;
  uint64_t _key;
};

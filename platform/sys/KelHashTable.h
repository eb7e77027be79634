#pragma once
#include "KelSysSimpleHashTable.h"

// The host's chained hash table, with its statistics: size, dimension (bucket count),
// collisions (entries beyond the first of a bucket) and empty buckets. Same rules as the
// simple table.
class KelHashTable : public KelSysSimpleHashTable {
 public:
  KelHashTable(int dimension, KeyFunction key, CompareFunction compare)
      : KelSysSimpleHashTable(key, compare, dimension) {}
  int GetDimension() const { return GetBucketCount(); }
  // The chain length of a bucket (0-based).
  int GetChainLength(int bucket) const { return GetBucketLength(bucket); }
};

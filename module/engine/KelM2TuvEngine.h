#pragma once
#include <cstdint>

#include "KelM2TuvObject.h"
#include "KelMMMType.h"

class KelM2TuvMigrObject;
class KelM2TuvMigrObjectHTab;
class KelM2TuvObjects;

// The per-model hub of the module: every implementation object keeps a pointer to its engine,
// takes its id from it and, when it carries a key, is stored in it.
//
// Ids are serial numbers per group of kinds, from four counters: the untyped one, the patch
// one, the manager one and the stream one. With "KelM2TuvEngineId" at its default 1 every kind
// uses the untyped counter, so that ids are unique across the kinds of one engine, except
// object streams (their own counter) and the hidden-seam manager (always 1); with 0, patches
// and patch services, and the managers, count apart too.
//
// A key given twice is tolerated, thrown as "MigrationKeyRedefinitionERR_421" or made a host
// check failure according to "KelM2TuvCHKKEY" (below 1, 1, above 1); the same object stored
// again is no redefinition.
//
// Deleting the engine deletes the objects still stored, kind by kind, through their M objects.
class KelM2TuvEngine {
 public:
  KelM2TuvEngine();
  virtual ~KelM2TuvEngine();
  KelM2TuvEngine(const KelM2TuvEngine&) = delete;
  KelM2TuvEngine& operator=(const KelM2TuvEngine&) = delete;

  // Object store by key.
  void Store(KelM2TuvMigrObject* object);
  KelM2TuvMigrObject* Find(uint64_t key) const;
  void Remove(KelM2TuvMigrObject* object);
  // The stored objects whose M object is of the type (any M object for KelMMMUnknownType),
  // in table order.
  void CollectType(KelMMMType type, KelM2TuvObjects& list) const;

  // Ids. The type code must lie in 1 to 32.
  int IncrM2TuvObjectIdType(int type);
  int OperM2TuvObjectIdType(int type, int n);
  int IncrM2TuvObjectIdNoType() { return OperM2TuvObjectIdNoType(1); }
  int OperM2TuvObjectIdNoType(int n) { return _idNoType += n; }
  int LastM2TuvObjectIdNoType() const { return _idNoType; }
  int GetM2TuvObjectIdSum() const { return _idNoType + _idPatch + _idManager + _idStream; }
  // Objects made of the type code; 0 outside 0 to 32.
  int GetNbM2TuvObjectCreatedByType(int type) const;

 private:
  void DeleteType(KelMMMType type);
  // The store's answer to a key that another object holds already; may throw.
  void CheckKeyRedefinition(const KelM2TuvMigrObject* stored, const KelM2TuvMigrObject* current) const;
  void TraceObjectCounts() const;

  KelM2TuvMigrObjectHTab* _objectTable;  // owned
  int _idNoType = 0;
  int _idPatch = 0;
  int _idManager = 0;
  int _idStream = 0;
  int _nbCreatedByType[KelM2TuvTypeCount] = {};
};

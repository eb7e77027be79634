#pragma once
#include "KelM2TuvObjects.h"

// A collection of implementation objects handed over by the migration steps that made them:
// the collector owns them and deletes them when it goes. The derived collectors say which of
// their objects a criterion chooses.
class KelM2TuvObjectCollector {
 public:
  KelM2TuvObjectCollector() = default;
  virtual ~KelM2TuvObjectCollector();
  // Two owners of the same objects would delete them twice.
  KelM2TuvObjectCollector(const KelM2TuvObjectCollector&) = delete;
  KelM2TuvObjectCollector& operator=(const KelM2TuvObjectCollector&) = delete;

  // Takes ownership of the object; a null object is not collected.
  void Add(KelM2TuvObject* object);
  // Appends the collected objects the criterion chooses to list, in collection order.
  virtual void Select(KelM2TuvObjects& list, int criterion) const = 0;
  // From trace level 100: the tree of every collected object between two ruler lines.
  void Dump() const;

  int GetNbCollected() const { return _lObjects.Size(); }

 protected:
  const KelM2TuvObjects& GetCollected() const { return _lObjects; }

 private:
  KelM2TuvObjects _lObjects;  // owned
};

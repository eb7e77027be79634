#pragma once
#include "KelListPtr.h"

class KelM2TuvObject;

using KelListPtrKelM2TuvObject = KelListPtr<KelM2TuvObject>;

// A list of implementation objects: the container of every relation between them (a body's
// lumps, a loop's edges, an edge's p-curves...). 1-based like the host list. It never owns
// its members; a copy copies the pointers.
class KelM2TuvObjects : public KelListPtrKelM2TuvObject {
 public:
  explicit KelM2TuvObjects(int capacity = 0) : KelListPtrKelM2TuvObject(capacity) {}
  ~KelM2TuvObjects() override = default;
  KelM2TuvObjects(const KelM2TuvObjects&) = default;
  KelM2TuvObjects& operator=(const KelM2TuvObjects&) = default;

  // Removes every entry of the member; answers how many there were.
  int RemoveEvery(const KelM2TuvObject* member) {
    int removed = 0;
    while (RemoveValue(member)) ++removed;
    return removed;
  }
};

#pragma once
#include "KelListPtr.h"

class KelMMMObject;

// A list of M objects, 1-based like every host list; it does not own them.
class KelMMMObjects : public KelListPtr<KelMMMObject> {
 public:
  explicit KelMMMObjects(int capacity = 0) : KelListPtr<KelMMMObject>(capacity) {}
};

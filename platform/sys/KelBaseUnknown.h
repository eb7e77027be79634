#pragma once
#include "KelGevVirtual.h"

// A reference-counted host object. It is born with one reference, owned by its maker;
// Release deletes it when the last reference goes.
class KelBaseUnknown : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelBaseUnknown)
 public:
  KelBaseUnknown() = default;
  KelBaseUnknown(const KelBaseUnknown&) = delete;
  KelBaseUnknown& operator=(const KelBaseUnknown&) = delete;

  // Both answer the count after the call.
  int AddRef();
  int Release();
  int GetRefCount() const { return _refCount; }

 protected:
  ~KelBaseUnknown() override;

 private:
  int _refCount = 1;
};

#pragma once
#include "KelMetaClass.h"

// Root of the host's virtual objects: a virtual table and the object-model identity
// (meta class, IsA, IsAKindOf). Objects of this kind are owned by whoever made them; the
// reference-counted ones derive from KelBaseUnknown.
class KelGevVirtual {
 public:
  KelGevVirtual() = default;
  KelGevVirtual(const KelGevVirtual&) = default;
  KelGevVirtual& operator=(const KelGevVirtual&) = default;
  virtual ~KelGevVirtual();

  static const KelMetaClass& MetaObject();
  virtual const KelMetaClass* GetMetaObject() const { return &MetaObject(); }
  const char* ClassName() const { return GetMetaObject()->GetName(); }
  // Exactly this class.
  bool IsA(const char* className) const;
  // This class or one derived from it.
  bool IsAKindOf(const char* className) const;
};

#pragma once
#include "KelBaseUnknown.h"
#include "KelFillDictionary.h"

// The creation extension of the module's stream factory: the object dictionary makes
// factories through it.
class KelM2TuvStreamFactoryCreate : public KelBaseUnknown, public KelICreateInstance {
 public:
  static const KelMetaClass& MetaObject();
  const KelMetaClass* GetMetaObject() const override { return &MetaObject(); }

  KelM2TuvStreamFactoryCreate() = default;

  // *out receives a new KelM2TuvStreamFactory as its KelGevVirtual (null when memory is
  // short). Answers 0; without out, 1.
  int CreateInstance(void** out) override;

  // The registration function of the module's registration table: this class for
  // KelICreateInstance, extending "KelM2TuvStreamFactory".
  static void RegisterInDictionary();

 protected:
  ~KelM2TuvStreamFactoryCreate() override;
};

/*
 * Registers a creation extension for the stream factory's class in the object dictionary;
 * CreateInstance then answers a new factory at each call.
 */
#include "KelM2TuvStreamFactoryCreate.h"

#include <new>

#include "KelM2TuvStreamFactory.h"

namespace {
KelBaseUnknown* CreateExtension() { return new (std::nothrow) KelM2TuvStreamFactoryCreate(); }
}  // namespace

const KelMetaClass& KelM2TuvStreamFactoryCreate::MetaObject() {
  static const KelMetaClass meta("KelM2TuvStreamFactoryCreate", 3, &KelBaseUnknown::MetaObject(),
                                 "KelM2TuvStreamFactory", "XlatorGevimp");
  return meta;
}

KelM2TuvStreamFactoryCreate::~KelM2TuvStreamFactoryCreate() = default;

int KelM2TuvStreamFactoryCreate::CreateInstance(void** out) {
  // Without a place for the result nothing is made. The pointer stored is the KelGevVirtual one,
  // so a caller must take it back as that type.
  if (!out) return 1;
  *out = static_cast<KelGevVirtual*>(KelM2TuvStreamFactory::Create());
  return 0;
}

void KelM2TuvStreamFactoryCreate::RegisterInDictionary() {
  KelFillDictionary::Register(MetaObject(), "KelICreateInstance", &CreateExtension);
}

/*
 * Answers class identity through the virtual GetMetaObject, so tests see the object's dynamic
 * class. The root's meta class has a null base, which ends the chain.
 */
#include "KelGevVirtual.h"

#include <cstring>

KelGevVirtual::~KelGevVirtual() = default;

const KelMetaClass& KelGevVirtual::MetaObject() {
  static const KelMetaClass meta("KelGevVirtual", nullptr, "System");
  return meta;
}

bool KelGevVirtual::IsA(const char* className) const {
  return className && std::strcmp(ClassName(), className) == 0;
}

bool KelGevVirtual::IsAKindOf(const char* className) const {
  return GetMetaObject()->IsKindOf(className);
}

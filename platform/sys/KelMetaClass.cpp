/*
 * Links each class to its base and tests kinship by comparing names up that chain until a null
 * base. The constructors keep the pointers they are given, so names and base meta classes must
 * outlive the object.
 */
#include "KelMetaClass.h"

#include <cstring>

KelMetaClass::KelMetaClass(const char* name, const KelMetaClass* base, const char* framework)
    : _name(name), _base(base), _framework(framework ? framework : "") {}

KelMetaClass::KelMetaClass(const char* name, int kind, const KelMetaClass* base, const char* extendedName,
                           const char* framework)
    : _name(name),
      _base(base),
      _framework(framework ? framework : ""),
      _kind(kind),
      _extendedName(extendedName ? extendedName : "") {}

bool KelMetaClass::IsKindOf(const char* name) const {
  if (!name) return false;
  for (const KelMetaClass* m = this; m; m = m->_base)
    if (std::strcmp(m->_name, name) == 0) return true;
  return false;
}

#include "KelGeometry.h"

#include <string>
#include <unordered_map>

KEL_IMPLEMENT_CLASS(KelGeometry, KelBaseUnknown)

namespace {

// Few objects are ever named (debug mode only): a side table keeps the objects themselves
// free of a name field.
std::unordered_map<const KelGeometry*, std::string>& Names() {
  static std::unordered_map<const KelGeometry*, std::string> names;
  return names;
}

}  // namespace

KelGeometry::~KelGeometry() {
  if (!Names().empty()) Names().erase(this);
}

void KelIGevObjectPutName(KelGeometry* object, const char* name) {
  if (!object) return;
  if (!name || !*name) {
    Names().erase(object);
    return;
  }
  Names()[object] = name;
}

const char* KelIGevObjectGetName(const KelGeometry* object) {
  if (!object || Names().empty()) return nullptr;
  auto found = Names().find(object);
  return found == Names().end() ? nullptr : found->second.c_str();
}

#include "KelFillDictionary.h"

#include <vector>

namespace {
struct Entry {
  std::string className;
  std::string interfaceName;
  std::string framework;
  KelCreateFunction create;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

int KelFillDictionary::Register(const char* className, const char* interfaceName,
                                KelCreateFunction create, const char* framework) {
  if (!className || !interfaceName) return 0;
  for (const Entry& e : Entries())
    if (e.className == className && e.interfaceName == interfaceName) return 0;
  Entries().push_back({className, interfaceName, framework ? framework : "", create});
  return 1;
}

KelCreateFunction KelFillDictionary::Find(const char* className, const char* interfaceName) {
  if (!className || !interfaceName) return nullptr;
  for (const Entry& e : Entries())
    if (e.className == className && e.interfaceName == interfaceName) return e.create;
  return nullptr;
}

const char* KelFillDictionary::FindImplementation(const char* interfaceName) {
  if (!interfaceName) return nullptr;
  for (const Entry& e : Entries())
    if (e.interfaceName == interfaceName) return e.className.c_str();
  return nullptr;
}

int KelFillDictionary::Size() { return static_cast<int>(Entries().size()); }

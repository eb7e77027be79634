/*
 * Keeps one process-wide list of class and interface pairs with their creation functions, and
 * answers lookups by scanning it in registration order. Both Register forms go through Add, which
 * refuses a pair already held, so the earliest entry wins every search. RunRegistrationTable calls
 * a module's registration functions and remembers each one in a second list, so reading a table
 * again adds nothing.
 */
#include "KelFillDictionary.h"

#include <algorithm>
#include <vector>

#include "KelMetaClass.h"

namespace {
struct Entry {
  std::string className;
  std::string interfaceName;
  std::string framework;
  std::string extendedName;
  KelCreateFunction create;
};
// A function-local static is built on first use, so a registration made during static
// initialisation still finds a constructed list.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
std::vector<KelRegistrationFunction>& Called() {
  static std::vector<KelRegistrationFunction> called;
  return called;
}

int Add(Entry entry) {
  for (const Entry& e : Entries())
    if (e.className == entry.className && e.interfaceName == entry.interfaceName) return 0;
  Entries().push_back(std::move(entry));
  return 1;
}
}  // namespace

int KelFillDictionary::Register(const char* className, const char* interfaceName, KelCreateFunction create,
                                const char* framework) {
  if (!className || !interfaceName) return 0;
  return Add({className, interfaceName, framework ? framework : "", "", create});
}

int KelFillDictionary::Register(const KelMetaClass& meta, const char* interfaceName, KelCreateFunction create) {
  if (!meta.GetName() || !interfaceName) return 0;
  // Entry holds std::string copies, so the meta class's text need not outlive this call. Only this
  // form records an extended name, which FindExtension matches on.
  return Add({meta.GetName(), interfaceName, meta.GetFramework(), meta.GetExtendedName(), create});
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

KelCreateFunction KelFillDictionary::FindExtension(const char* extendedClass, const char* interfaceName) {
  if (!extendedClass || !interfaceName) return nullptr;
  for (const Entry& e : Entries())
    if (e.extendedName == extendedClass && e.interfaceName == interfaceName) return e.create;
  return nullptr;
}

int KelFillDictionary::Size() { return static_cast<int>(Entries().size()); }

int KelFillDictionary::RunRegistrationTable(const KelRegistrationFunction* begin,
                                            const KelRegistrationFunction* end) {
  // The first slot must be null and is skipped by the loop, which stops at the next null or at
  // end, whichever comes first.
  if (!begin || end <= begin || *begin) return 0;
  int count = 0;
  for (const KelRegistrationFunction* entry = begin + 1; entry < end && *entry; ++entry) {
    std::vector<KelRegistrationFunction>& called = Called();
    if (std::find(called.begin(), called.end(), *entry) != called.end()) continue;
    // Recorded before the call, so a function that leads back here is not run twice. A table of
    // null, A, B, A, null answers 2, and 0 when read again.
    called.push_back(*entry);
    (*entry)();
    ++count;
  }
  return count;
}

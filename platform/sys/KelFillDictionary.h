#pragma once
#include <string>

class KelBaseUnknown;
class KelMetaClass;

// The host's object dictionary: which class implements which interface, and how to make an
// instance of it. Modules register their entries when they are loaded: the host reads the
// module's registration table (RunRegistrationTable) and calls each function of it once per
// process.
using KelCreateFunction = KelBaseUnknown* (*)();
using KelRegistrationFunction = void (*)();

class KelFillDictionary {
 public:
  // Answers 1 when registered, 0 when the pair was already there (the first entry stays).
  static int Register(const char* className, const char* interfaceName, KelCreateFunction create,
                      const char* framework = "");
  // The same from a class's meta class, which also gives the class it extends.
  static int Register(const KelMetaClass& meta, const char* interfaceName, KelCreateFunction create);
  // The creation function of the pair, or null.
  static KelCreateFunction Find(const char* className, const char* interfaceName);
  // The first class registered for the interface, or null.
  static const char* FindImplementation(const char* interfaceName);
  // The creation function of the first class that extends extendedClass and implements the
  // interface, or null.
  static KelCreateFunction FindExtension(const char* extendedClass, const char* interfaceName);
  static int Size();

  // A module's registration table: a null entry, the registration functions, a closing null
  // entry, read between begin and end (one past the last entry). Each function is called once
  // per process, however often a table that holds it is read; a table that does not open with
  // a null entry is not read. Answers the number of functions called now.
  static int RunRegistrationTable(const KelRegistrationFunction* begin, const KelRegistrationFunction* end);
};

// The interface of a class that makes instances of another (the dictionary's creation entry).
class KelICreateInstance {
 public:
  virtual ~KelICreateInstance() = default;
  // *out receives the new object, as its KelGevVirtual, owned by the caller (null when it could
  // not be made). Answers 0 on success.
  virtual int CreateInstance(void** out) = 0;
};

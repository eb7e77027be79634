#pragma once
#include <string>

class KelBaseUnknown;

// The host's object dictionary: which class implements which interface, and how to make an
// instance of it. Modules register their entries when they are loaded.
using KelCreateFunction = KelBaseUnknown* (*)();

class KelFillDictionary {
 public:
  // Answers 1 when registered, 0 when the pair was already there (the first entry stays).
  static int Register(const char* className, const char* interfaceName, KelCreateFunction create,
                      const char* framework = "");
  // The creation function of the pair, or null.
  static KelCreateFunction Find(const char* className, const char* interfaceName);
  // The first class registered for the interface, or null.
  static const char* FindImplementation(const char* interfaceName);
  static int Size();
};

// The interface of a class that makes instances of another (the dictionary's creation entry).
class KelICreateInstance {
 public:
  virtual ~KelICreateInstance() = default;
  virtual KelBaseUnknown* CreateInstance() = 0;
};

#pragma once
#include "KelString.h"

// The interface of a module's stream factory, through which the host's record and replay
// tool finds the operators that the module can replay and the library that holds their
// loaders. Modules register their factory for this interface in the object dictionary.
class KelIGevStreamFactory {
 public:
  static constexpr const char* InterfaceName = "KelIGevStreamFactory";
  virtual ~KelIGevStreamFactory() = default;
  // Appends the identifiers of the operators the module replays; answers 0 on success.
  virtual int GetAvailableOperators(KelListValKelString& operators) = 0;
  // library receives a new text, owned by the caller (delete[]): the name of the library that
  // holds the loader of the operator.
  virtual void GetSharedlibOfOperator(const char* operatorId, char*& library) = 0;
};

#pragma once
#include <string>

#include "KelError.h"

// A replay that the host refuses before running anything of the record: no stream factory to
// make, an operator the factory does not list, a library the host does not know, no loader,
// or a loader that made no operator. Its message key is one of the keys below, in the
// catalogue "KelGevReplayCatalogError"; the text says what was refused.
class KelGevReplayError : public KelError {
  KEL_DECLARE_CLASS(KelGevReplayError)
 public:
  static constexpr const char* CatalogName = "KelGevReplayCatalogError";
  static constexpr const char* NoStreamFactory = "ReplayNoStreamFactory";
  static constexpr const char* OperatorNotListed = "ReplayOperatorNotListed";
  static constexpr const char* UnknownLibrary = "ReplayUnknownLibrary";
  static constexpr const char* NoLoader = "ReplayNoLoader";
  static constexpr const char* NoOperator = "ReplayNoOperator";

  KelGevReplayError(const char* msgId, std::string text);
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

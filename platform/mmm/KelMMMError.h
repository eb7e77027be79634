#pragma once
#include <string>

#include "KelError.h"

// A failure of the M-model library itself, as opposed to one the module threw: the module
// could not be loaded, no bridge is installed, an M object has no implementation object, or
// an M object given to an operation is null, deleted, of another engine or of another kind,
// or a link would put one lump, volume or shell twice under one body (the module refuses it).
// Its message key is one of the keys below, in the catalogue "KelMMMCatalogError"; the text
// says what failed.
class KelMMMError : public KelError {
  KEL_DECLARE_CLASS(KelMMMError)
 public:
  static constexpr const char* CatalogName = "KelMMMCatalogError";
  static constexpr const char* ModuleNotLoaded = "ModuleNotLoaded";
  static constexpr const char* EntryPointMissing = "EntryPointMissing";
  static constexpr const char* NoBridge = "NoBridge";
  static constexpr const char* NoImplementation = "NoImplementation";
  static constexpr const char* NullObject = "NullObject";
  static constexpr const char* DeletedObject = "DeletedObject";
  static constexpr const char* ForeignObject = "ForeignObject";
  static constexpr const char* OtherKindOfObject = "OtherKindOfObject";
  static constexpr const char* LinkedTwice = "LinkedTwice";

  KelMMMError(const char* msgId, std::string text);
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

#pragma once
#include <string>

#include "KelError.h"

// A stream that cannot be read as asked: it ends before the field, the field is of another
// kind, or its value is not one the kind allows. Its message key is one of the keys below,
// in the catalogue "KelGevStreamCatalogError"; the text names the field.
class KelGevStreamError : public KelError {
  KEL_DECLARE_CLASS(KelGevStreamError)
 public:
  static constexpr const char* CatalogName = "KelGevStreamCatalogError";
  static constexpr const char* Truncated = "StreamTruncated";
  static constexpr const char* KindMismatch = "StreamKindMismatch";
  static constexpr const char* BadValue = "StreamBadValue";
  static constexpr const char* NoFactory = "StreamNoFactory";

  KelGevStreamError(const char* msgId, std::string text);
  const char* GetText() const override { return _text.c_str(); }

 private:
  std::string _text;
};

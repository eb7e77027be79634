#pragma once
#include "KelError.h"

// A translator error that reports a fault of the translator itself. Same shape as
// KelXlatorInputError: its identifier is the message number that ends its key.
class KelXlatorInternalError : public KelError {
  KEL_DECLARE_CLASS(KelXlatorInternalError)
 public:
  KelXlatorInternalError(const char* msgId, const char* msgCatalog);

 protected:
  ~KelXlatorInternalError() override = default;
};

#pragma once
#include "KelM2TuvCatalogKeys.h"
#include "KelXlatorInternalError.h"

// A fault of the module itself; same shape as KelM2TuvInputError.
class KelM2TuvInternalError : public KelXlatorInternalError {
  KEL_DECLARE_CLASS(KelM2TuvInternalError)
 public:
  KelM2TuvInternalError(const char* msgId, const char* msgCatalog);

 protected:
  ~KelM2TuvInternalError() override = default;
};

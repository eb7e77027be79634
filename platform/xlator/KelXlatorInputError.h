#pragma once
#include "KelError.h"

// A translator error that reports a fault of the input model. Its host error identifier is
// the message number that ends its key ("ThinFaceERR_414" is 414), the number the catalogue
// files the message under; a key without one gives 0. It can carry one diagnosis
// (KelGevDiagnosis), held by the host error.
class KelXlatorInputError : public KelError {
  KEL_DECLARE_CLASS(KelXlatorInputError)
 public:
  KelXlatorInputError(const char* msgId, const char* msgCatalog);

  // The decimal number after the last "ERR_" of the key; 0 when there is none or it does not
  // fit an int.
  static int MessageNumberOf(const char* msgId);

 protected:
  ~KelXlatorInputError() override = default;
};

#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvCatalogKeys.h"
#include "KelXlatorInputError.h"

// A fault of the input model. Everything it carries (key, catalogue, identifier, message
// parameters, error type, diagnosis, place of the throw) is held by the host error.
// A warning is an input error whose host error type is KelM2TuvWarningErrorType; it is handed
// to the engine's warning list, never thrown.
class KelM2TuvInputError : public KelXlatorInputError {
  KEL_DECLARE_CLASS(KelM2TuvInputError)
 public:
  KelM2TuvInputError(const char* msgId, const char* msgCatalog);
  // In the module's catalogue.
  explicit KelM2TuvInputError(const char* msgId);
  // Warning of a gap between the edges of a loop: message parameter
  // "(x1,y1,z1) (x2,y2,z2) Distance =d", each point only when given (three doubles). When a
  // body list is given, a diagnosis of the same key is located on the two lists.
  KelM2TuvInputError(const char* msgId, double distance, const double* point1, const double* point2,
                     const KelListPtrKelBody* bodies1, const KelListPtrKelBody* bodies2);
  // Warning at a point: message parameter " (x,y,z) ", or empty without a point. Without a
  // point, pass a null const double*, since a bare nullptr also fits the catalogue constructor.
  KelM2TuvInputError(const char* msgId, const double* point);

  // Sets a new diagnosis of the key in the module's catalogue, located on the two lists
  // (location flag 0; a null list locates nothing).
  void SetDiagnosisOnBodies(const char* msgId, const KelListPtrKelBody* bodies1,
                            const KelListPtrKelBody* bodies2);
  // Sets the one message parameter of the module's messages.
  void SetMessageParameter(const char* text);

 protected:
  ~KelM2TuvInputError() override = default;
};

// Warnings are input errors of the warning type, not a class of their own.
using KelM2TuvInputWarning = KelM2TuvInputError;

/*
 * Builds input errors in three forms: plain, gap between two points, and single point. The two
 * point forms set the warning type, format their coordinates into one text and pass it through
 * SetMessageParameter, which flattens it to a line. The gap form may also attach a diagnosis
 * located on bodies.
 */
#include "KelM2TuvInputError.h"

#include <string>

#include "KelGevDiagnosis.h"
#include "KelUnicodeString.h"

// The local static is built on the first call, after the parent's meta object it refers to, so the
// order in which source files are initialised does not matter.
const KelMetaClass& KelM2TuvInputError::MetaObject() {
  static const KelMetaClass meta("KelM2TuvInputError", &KelXlatorInputError::MetaObject(), "XlatorGevimp");
  return meta;
}

KelM2TuvInputError::KelM2TuvInputError(const char* msgId, const char* msgCatalog)
    : KelXlatorInputError(msgId, msgCatalog) {}

KelM2TuvInputError::KelM2TuvInputError(const char* msgId) : KelXlatorInputError(msgId, KelM2TuvCatalogError) {}

KelM2TuvInputError::KelM2TuvInputError(const char* msgId, double distance, const double* point1,
                                       const double* point2, const KelListPtrKelBody* bodies1,
                                       const KelListPtrKelBody* bodies2)
    : KelXlatorInputError(msgId, KelM2TuvCatalogError) {
  SetInformationOnErrorType(KelM2TuvWarningErrorType);
  KelUnicodeString text("(");
  if (point1) text.AppendPrintf("%g,%g,%g) (", point1[0], point1[1], point1[2]);
  if (point2) text.AppendPrintf("%g,%g,%g)", point2[0], point2[1], point2[2]);
  // %g keeps six significant digits: a distance of 0.12345678 is reported as 0.123457.
  text.AppendPrintf(" Distance =%g", distance);
  SetMessageParameter(text.ConvertToChar());
  // One list is enough for a diagnosis, and its key is fixed here, whatever msgId the error itself
  // carries.
  if (bodies1 || bodies2) SetDiagnosisOnBodies(KelM2TuvKeyEdgeGapInLoop2001, bodies1, bodies2);
}

KelM2TuvInputError::KelM2TuvInputError(const char* msgId, const double* point)
    : KelXlatorInputError(msgId, KelM2TuvCatalogError) {
  SetInformationOnErrorType(KelM2TuvWarningErrorType);
  KelUnicodeString text;
  if (point) text.AppendPrintf(" (%g,%g,%g) ", point[0], point[1], point[2]);
  SetMessageParameter(text.ConvertToChar());
}

void KelM2TuvInputError::SetDiagnosisOnBodies(const char* msgId, const KelListPtrKelBody* bodies1,
                                              const KelListPtrKelBody* bodies2) {
  KelGevDiagnosis* diagnosis = new KelGevDiagnosis(msgId, KelM2TuvCatalogError);
  diagnosis->SetLocation(bodies1, bodies2, 0);
  SetDiagnosis(diagnosis);
  diagnosis->Release();  // the error holds its own reference
}

void KelM2TuvInputError::SetMessageParameter(const char* text) {
  // A report is one line.
  std::string line = text ? text : "";
  // Each break becomes one space, so the length is kept and "\r\n" leaves two spaces.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  const char* texts[] = {line.c_str()};
  SetNLSDiagnosticParams(1, texts);
}

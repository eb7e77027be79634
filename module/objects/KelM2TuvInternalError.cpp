/*
 * Gives the module's internal faults their run-time identity: a meta object, built on first use,
 * with the host's internal error as parent.
 */
#include "KelM2TuvInternalError.h"

const KelMetaClass& KelM2TuvInternalError::MetaObject() {
  static const KelMetaClass meta("KelM2TuvInternalError", &KelXlatorInternalError::MetaObject(),
                                 "XlatorGevimp");
  return meta;
}

KelM2TuvInternalError::KelM2TuvInternalError(const char* msgId, const char* msgCatalog)
    : KelXlatorInternalError(msgId, msgCatalog) {}

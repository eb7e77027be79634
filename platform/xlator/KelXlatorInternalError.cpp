/*
 * Builds an error whose host number comes from the parser of KelXlatorInputError.
 */
#include "KelXlatorInternalError.h"

#include "KelXlatorInputError.h"

KEL_IMPLEMENT_CLASS(KelXlatorInternalError, KelError)

KelXlatorInternalError::KelXlatorInternalError(const char* msgId, const char* msgCatalog)
    : KelError(msgId, msgCatalog, KelXlatorInputError::MessageNumberOf(msgId)) {}

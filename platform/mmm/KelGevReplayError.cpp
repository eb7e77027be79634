/*
 * Keeps the refusal's text in the error and passes it as the message's single parameter.
 */
#include "KelGevReplayError.h"

#include <utility>

KEL_IMPLEMENT_CLASS(KelGevReplayError, KelError)

KelGevReplayError::KelGevReplayError(const char* msgId, std::string text)
    : KelError(msgId, CatalogName), _text(std::move(text)) {
  const char* params[] = {_text.c_str()};
  SetNLSDiagnosticParams(1, params);
}

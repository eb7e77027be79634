/*
 * Builds fatal errors whose text includes their place, and throws them from three routines that
 * differ in identifier and wording.
 */
#include "KelNullTrap.h"

#include <string>

KEL_IMPLEMENT_CLASS(KelSysFatalError, KelError)

KelSysFatalError::KelSysFatalError(int id, const char* what, const char* file, int line)
    : KelError("KelSysFatalError", "KelSysCatalogError", id) {
  _text = std::string(what ? what : "") + " at " + (file ? file : "?") + ":" + std::to_string(line);
  SetThrowPlace(file, line);
}

void KelGevnull(const char* file, int line) {
  // The cast makes the thrown type KelError*, so handlers must catch that pointer type; one for
  // KelSysFatalError* would not match.
  throw static_cast<KelError*>(new KelSysFatalError(KelSysFatalError::NullTrapId, "null trap", file, line));
}

void KelFatalErrorSimple(const char* text, const char* source, int line) {
  std::string what = std::string("fatal error ") + (text ? text : "");
  throw static_cast<KelError*>(new KelSysFatalError(KelSysFatalError::FatalId, what.c_str(), source, line));
}

void KelSysCheckExpression(const char* expression, const char* file, int line) {
  std::string what = std::string("check failed (") + (expression ? expression : "") + ")";
  throw static_cast<KelError*>(
      new KelSysFatalError(KelSysFatalError::CheckExpressionId, what.c_str(), file, line));
}

/*
 * Gives the error its host number by parsing its key at construction; the parser is static, so it
 * needs no error object.
 */
#include "KelXlatorInputError.h"

#include <climits>
#include <cstring>

KEL_IMPLEMENT_CLASS(KelXlatorInputError, KelError)

KelXlatorInputError::KelXlatorInputError(const char* msgId, const char* msgCatalog)
    : KelError(msgId, msgCatalog, MessageNumberOf(msgId)) {}

int KelXlatorInputError::MessageNumberOf(const char* msgId) {
  if (!msgId) return 0;
  const char* mark = nullptr;
  for (const char* p = std::strstr(msgId, "ERR_"); p; p = std::strstr(p + 1, "ERR_")) mark = p;
  if (!mark) return 0;
  const char* digits = mark + 4;
  if (*digits == '\0') return 0;
  long long number = 0;
  for (const char* p = digits; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    number = number * 10 + (*p - '0');
    // Tested after each digit, so a long run of digits cannot overflow number itself.
    if (number > INT_MAX) return 0;
  }
  return static_cast<int>(number);
}

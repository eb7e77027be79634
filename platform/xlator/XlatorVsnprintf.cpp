/*
 * Wraps vsnprintf so that the answer is the length really stored.
 */
#include "XlatorVsnprintf.h"

#include <cstdio>

int XlatorVsnprintf(char* buffer, int size, const char* format, va_list args) {
  if (!buffer || size < 1) return 0;
  buffer[0] = '\0';
  if (!format) return 0;
  int wanted = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
  if (wanted < 0) {
    buffer[0] = '\0';
    return 0;
  }
  // vsnprintf answers the length of the uncut text: with size 10 and 25 wanted, 9 characters are
  // stored.
  return wanted < size ? wanted : size - 1;
}

int XlatorSnprintf(char* buffer, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = XlatorVsnprintf(buffer, size, format, args);
  va_end(args);
  return written;
}

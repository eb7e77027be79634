#pragma once
#include <cstdarg>

// The toolkit's bounded formatter. Trace lines are formatted into buffers of this many
// characters (plus the terminating null); longer text is cut, never overrun.
constexpr int XlatorTraceLineLength = 1999;
constexpr int XlatorTraceLineBufferSize = XlatorTraceLineLength + 1;

// printf semantics into buffer (size bytes, so at most size - 1 characters and the null).
// Answers the number of characters written, after the cut; a null format, a null buffer or a
// size below 1 write nothing and answer 0; an encoding error leaves the buffer empty.
int XlatorVsnprintf(char* buffer, int size, const char* format, va_list args);
int XlatorSnprintf(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

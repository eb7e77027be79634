/*
 * Composes the file name from its optional parts and writes the text in one go, answering 1 only
 * if every step succeeded.
 */
#include "XlatorSaveTuvText.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "KelXlatorDebugDir.h"

int XlatorSaveTuvText(const char* name, const char* tag, const char* text, const char* logName) {
  if (!name || !*name) return 0;
  std::string file;
  if (logName && *logName) file = std::string(logName) + "_";
  if (tag && *tag) file += std::string(tag) + "_";
  file += std::string(name) + ".txt";
  std::string path = KelXlatorDebugDir::PathOf(file.c_str());
  if (!KelXlatorDebugDir::MakeReady(path)) return 0;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return 0;
  size_t length = text ? std::strlen(text) : 0;
  bool written = std::fwrite(text ? text : "", 1, length, out) == length;
  // The file is closed even after a short write, and buffered text that fails to reach the disk at
  // closing counts as a failure.
  written = std::fclose(out) == 0 && written;
  return written ? 1 : 0;
}

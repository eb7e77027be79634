#pragma once
#include <string>

// Where every debug file of the toolkit and of the module goes: traces, saves, dumps and
// statistics. The directory is the host setting KEL_DEBUG_DIR (the current directory when it
// is not set). A file name often comes from outside (an environment switch, an object name),
// so it is cleaned before use: it can never climb out of, or point beside, the directory.
class KelXlatorDebugDir {
 public:
  static constexpr const char* EnvironmentName = "KEL_DEBUG_DIR";

  // KEL_DEBUG_DIR, or "." when it is unset or empty; read at each call.
  static std::string GetDirectory();
  // The name with every path separator ('/' or '\') and every ".." turned into "_".
  // Null gives the empty name.
  static std::string CleanFileName(const char* name);
  // The cleaned name placed in the debug directory; empty when the cleaned name is empty,
  // so that a caller opens nothing.
  static std::string PathOf(const char* name);
};

#pragma once
#include <string>

class KelXlatorTrace;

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
  // Called by every writer of a debug file just before it opens the path: makes the
  // directory the path lies in, with its parents, when it is missing. A directory that
  // cannot be made is said on the error channel (GetErrorTrace), once per directory in the
  // process, and answers false: the file is then not written, and never written elsewhere.
  static bool MakeReady(const std::string& path);
  // The channel of that message: standard error, whatever the host's debug mode, since the
  // files it speaks of were asked for.
  static KelXlatorTrace& GetErrorTrace();
};

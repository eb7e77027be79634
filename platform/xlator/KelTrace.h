#pragma once
#include <cstdio>
#include <string>

// The system trace: where the text of a translator trace goes. With a file path the text
// goes to that file, opened at the first print (so a trace that never prints leaves no file)
// and flushed after each print; without one, or when the file cannot be opened, it goes to
// standard error. A capture, when set, takes the text in place of both, so that a test
// reads exactly what was printed.
class KelTrace {
 public:
  // fullPath empty: standard error. append: a log that keeps what earlier runs wrote.
  KelTrace(std::string fullPath, bool append);
  ~KelTrace();
  KelTrace(const KelTrace&) = delete;
  KelTrace& operator=(const KelTrace&) = delete;

  // Answers the number of characters written (0 for null).
  int Print(const char* text);
  // Null returns the trace to its file or standard error.
  void SetCapture(std::string* capture) { _capture = capture; }
  const std::string& GetFullPath() const { return _fullPath; }

 private:
  std::FILE* Output();

  std::string _fullPath;
  bool _append;
  std::FILE* _file = nullptr;
  bool _openTried = false;
  std::string* _capture = nullptr;
};

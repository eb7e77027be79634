#pragma once
#include <cstdio>
#include <string>

class KelUnicodeString;

// The host's text output. A buffer keeps what is written for its owner to read (GetText); a
// file output writes to the file its owner chose and cleaned; the host's standard output
// (GetOut) writes to the process's standard output, and only in the host's debug mode; the
// null output (GetNull) drops everything.
class KelGevOutput {
 public:
  // A buffer.
  KelGevOutput() = default;
  // A file output, truncating the file. When the file cannot be opened nothing is written.
  explicit KelGevOutput(const std::string& path);
  // A file output that adds to the end of the file (made when missing), so that outputs of
  // several processes on one file follow one another. Each line should be flushed by its
  // writer for another process to see it.
  enum AppendMode { Append };
  KelGevOutput(const std::string& path, AppendMode);
  ~KelGevOutput();
  KelGevOutput(const KelGevOutput&) = delete;
  KelGevOutput& operator=(const KelGevOutput&) = delete;

  static KelGevOutput& GetOut();
  // The output that writes nowhere.
  static KelGevOutput& GetNull();
  // Whether a file of that name exists (the host's file access test).
  static bool FileExists(const std::string& path);

  KelGevOutput& operator<<(const char* text);
  KelGevOutput& operator<<(const std::string& text);
  KelGevOutput& operator<<(const KelUnicodeString& text);
  KelGevOutput& operator<<(char c);
  KelGevOutput& operator<<(int value);
  KelGevOutput& operator<<(unsigned int value);
  KelGevOutput& operator<<(long value);
  KelGevOutput& operator<<(unsigned long value);
  KelGevOutput& operator<<(long long value);
  KelGevOutput& operator<<(unsigned long long value);
  KelGevOutput& operator<<(double value);

  // What a buffer holds; empty for the other outputs.
  const std::string& GetText() const { return _text; }
  void Clear() { _text.clear(); }
  bool IsOpen() const { return _kind != FileKind || _file; }
  void Flush();

 private:
  enum Kind { BufferKind, FileKind, StandardKind, NullKind };
  struct Standard {};
  struct Null {};
  explicit KelGevOutput(Standard) : _kind(StandardKind) {}
  explicit KelGevOutput(Null) : _kind(NullKind) {}
  KelGevOutput& Write(const char* text, std::size_t length);

  Kind _kind = BufferKind;
  std::string _text;
  std::FILE* _file = nullptr;
};

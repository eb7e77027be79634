#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KelRawCollVal.h"

class KelExtGevReplay;
class KelUnicodeString;

// The labelled binary fields of a stream. Each field is written with its kind, its label and
// its value, and read back in the same order. A reader names the label it expects but is not
// held to it: records write some fields under one label and read them under another. It is
// held to the kind: reading a field of another kind, past the end, or a value the kind does
// not allow throws a KelGevStreamError and leaves the position on that field.
class KelMathStreamImpl {
 public:
  // An empty stream, to write.
  KelMathStreamImpl() = default;
  // A recorded stream, to read from its start.
  explicit KelMathStreamImpl(std::vector<unsigned char> bytes);

  void WriteBoolean(const char* label, unsigned char value);  // 0 or 1
  void WriteShort(const char* label, short value);
  void WriteLong(const char* label, int value);
  void WriteULONG64(const char* label, std::uint64_t value);
  void WriteDouble(const char* label, double value);
  void WriteUnicode(const char* label, const KelUnicodeString& value);
  // The persistent tags of linked objects.
  void WriteTags(const char* label, const KelRawCollVal<unsigned int>& tags);

  void ReadBoolean(const char* label, unsigned char& value);
  void ReadShort(const char* label, short& value);
  void ReadLong(const char* label, int& value);
  void ReadULONG64(const char* label, std::uint64_t& value);
  void ReadDouble(const char* label, double& value);
  void ReadUnicode(const char* label, KelUnicodeString& value);
  // Replaces the list's content with the tags read.
  void ReadTags(const char* label, KelRawCollVal<unsigned int>& tags);

  // Refuses a count read from the stream before anything is reserved for it: a negative
  // count, or one whose entries of fieldsPerEntry fields each could not fit in the bytes
  // left, throws a KelGevStreamError naming the field.
  void CheckCount(const char* label, long long count, int fieldsPerEntry) const;
  std::size_t GetBytesLeft() const { return _position < _bytes.size() ? _bytes.size() - _position : 0; }

  // The size written so far, and the way back to it: a writer that fails half way takes
  // back what it wrote, so that no record is handed out half written.
  std::size_t GetSize() const { return _bytes.size(); }
  void Truncate(std::size_t size);

  // The label the last field read was written with.
  const std::string& GetLastReadLabel() const { return _lastReadLabel; }
  bool AtEnd() const { return _position >= _bytes.size(); }
  // The replay the stream is read for, null outside a replay; not owned.
  void SetReplay(KelExtGevReplay* replay) { _replay = replay; }
  KelExtGevReplay* GetReplay() const { return _replay; }
  void Rewind() { _position = 0; }
  const std::vector<unsigned char>& GetBytes() const { return _bytes; }

  // The kinds of field, as written.
  enum Kind : unsigned char { Boolean = 1, Short, Long, ULong64, Double, Unicode, Tags };

 private:
  void WriteHeader(Kind kind, const char* label);
  void WriteRaw(std::uint64_t value, int width);
  void WriteText(const std::string& text);
  // Reads the header of the next field, which must be of the kind; answers the position
  // where the field began, to which a failure returns.
  std::size_t ReadHeader(Kind kind, const char* label);
  std::uint64_t ReadRaw(int width, const char* label, std::size_t fieldStart);
  std::string ReadText(const char* label, std::size_t fieldStart);
  [[noreturn]] void Fail(const char* msgId, const std::string& what, const char* label, std::size_t fieldStart);

  std::vector<unsigned char> _bytes;
  std::size_t _position = 0;
  std::string _lastReadLabel;
  KelExtGevReplay* _replay = nullptr;
};

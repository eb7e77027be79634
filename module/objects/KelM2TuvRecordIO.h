#pragma once
#include "KelMMMType.h"
#include "KelRawCollVal.h"

class KelGevStream;
class KelM2TuvMigrObject;
class KelM2TuvObject;
class KelM2TuvObjects;
class KelMMMEngine;
class KelMMMObject;

// The steps that every object record's writer and reader share.
//
// A record is outside input once written: every count is checked against the bytes left
// before anything is reserved, and a child that comes as a record is either read whole
// or the read ends in a stream error, so that the stream never gets out of step. A child
// record of the wrong M type is still read through its own reader, then left unlinked.
class KelM2TuvRecordIO {
 public:
  // A child shared by several parents: whole at its first occurrence, then marked, and as
  // its id afterwards until the marks are cleared.
  static void WriteShared(KelGevStream& stream, KelM2TuvMigrObject* child, const char* streamedLabel,
                          const char* idLabel);
  // A list of children written whole: the null flag, then the count and the records.
  static void WriteRecords(KelGevStream& stream, const char* nullLabel, const char* countLabel,
                           const KelM2TuvObjects* children);
  // The reading of such a list: each accepted child is handed to link, in order.
  template <class Link>
  static void ReadRecords(KelGevStream& stream, KelMMMEngine* engine, int readerType, const char* nullLabel,
                          const char* countLabel, KelMMMType expected, const char* reader, const char* word,
                          Link&& link) {
    if (ReadBool(stream, nullLabel)) return;
    const int count = ReadCount(stream, countLabel, 3);
    for (int i = 0; i < count; ++i)
      if (KelM2TuvMigrObject* child = ReadChildRecord(stream, engine, nullptr, readerType, expected, reader, word))
        link(child);
  }
  // The child as a record writer; anything else in a list of records is a broken invariant.
  static KelM2TuvMigrObject* AsRecord(KelM2TuvObject* child);
  // A list of values: its count, then each value under the label.
  static void WriteValues(KelGevStream& stream, const char* countLabel, const char* valueLabel,
                          const KelRawCollint& values);

  static bool ReadBool(KelGevStream& stream, const char* label);
  // A count of entries of fieldsPerEntry fields at least, refused when negative or beyond
  // what the stream holds.
  static int ReadCount(KelGevStream& stream, const char* label, int fieldsPerEntry = 1);
  static void ReadValues(KelGevStream& stream, const char* countLabel, const char* valueLabel, KelRawCollint& values);

  // The implementation object of a child record of the expected M type, read whole; null,
  // with the reader's trace line, for a record that is not to be linked (its body is read
  // all the same). A record that cannot be made at all, or whose type does not come after
  // the reader's own type code in the order of the records, ends the read with a stream
  // error.
  static KelM2TuvMigrObject* ReadChildRecord(KelGevStream& stream, KelMMMEngine* engine, KelMMMObject* parent,
                                             int readerType, KelMMMType expected, const char* reader,
                                             const char* word);
  // The object already read under the id when it has the type code; null, with the
  // reader's trace line, otherwise.
  static KelM2TuvMigrObject* FindChild(KelMMMEngine* engine, int id, int expectedCode, const char* reader,
                                       const char* word);
  // A shared child as WriteShared wrote it.
  static KelM2TuvMigrObject* ReadShared(KelGevStream& stream, KelMMMEngine* engine, KelMMMObject* parent,
                                        int readerType, const char* streamedLabel, const char* idLabel,
                                        KelMMMType expected, int expectedCode, const char* reader, const char* word);

  // A child linked by a reader is linked with its holder in the engine, as the caller's own
  // links are, so that deleting the child alone takes it out of the holder.
  static void RecordLink(KelM2TuvMigrObject* holder, KelM2TuvMigrObject* child);

  // The reader's trace line of a child that is skipped, at the replay trace level.
  static void TraceUnexpected(const char* reader, const char* text);
};

// The replay trace lines of a writer or reader, on entry ("M2Tuv_GevReplay::Stream (Body)") and
// on every way out ("... END").
class KelM2TuvRecordTrace {
 public:
  KelM2TuvRecordTrace(const char* step, const char* what);
  ~KelM2TuvRecordTrace();
  KelM2TuvRecordTrace(const KelM2TuvRecordTrace&) = delete;
  KelM2TuvRecordTrace& operator=(const KelM2TuvRecordTrace&) = delete;

 private:
  const char* _step;
  const char* _what;
};

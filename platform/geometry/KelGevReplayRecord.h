#pragma once
#include <string>
#include <vector>

class KelError;

// The host's record mode and the records it keeps. While the mode is on, the run of an
// operator that answers a stream factory (KelGeoOperator::Run) is recorded: its input stream
// is written before it runs and its output stream after, and the record is kept here for the
// caller. A record whose streams cannot be written is dropped with its error kept; the
// operator runs and answers as it would without the record mode.
//
// The prefix name is the caller's label for the records to come (a face names the runs it
// makes with its key); each record keeps the prefix in force when its run began.
class KelGevReplayRecord {
 public:
  std::string operatorId;
  std::string prefixName;
  short runtimeLevel = 0;
  short streamVersion = 0;
  std::vector<unsigned char> input;
  std::vector<unsigned char> output;

  static void SetPrefixeName(const char* prefix);  // null: none
  static const char* GetPrefixeName();

  static void SetRecordMode(bool on);
  static bool IsRecordMode();
  // The records kept, oldest first.
  static const std::vector<KelGevReplayRecord>& GetRecords();
  // Forgets the records and the dropped record's error.
  static void ClearRecords();
  // The error of the last record dropped, borrowed; null when none was dropped.
  static KelError* GetLastDroppedError();

  // The record mode's own: keeps a record, or drops one taking over its error's reference.
  static void Keep(KelGevReplayRecord record);
  static void Drop(KelError* error);
};

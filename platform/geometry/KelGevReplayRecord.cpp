/*
 * Holds the mode, the prefix, the records and the last dropped error in one process-wide state
 * behind the static methods. Changing the mode or the prefix leaves the records already kept as
 * they are.
 */
#include "KelGevReplayRecord.h"

#include <utility>

#include "KelError.h"

namespace {
struct State {
  bool recordMode = false;
  std::string prefix;
  std::vector<KelGevReplayRecord> records;
  KelError* dropped = nullptr;  // one reference

  ~State() {
    if (dropped) dropped->Release();
  }
};
State& GetState() {
  static State state;
  return state;
}
}  // namespace

void KelGevReplayRecord::SetPrefixeName(const char* prefix) { GetState().prefix = prefix ? prefix : ""; }
// Points into the stored string, so it holds only until the prefix is next set.
const char* KelGevReplayRecord::GetPrefixeName() { return GetState().prefix.c_str(); }

void KelGevReplayRecord::SetRecordMode(bool on) { GetState().recordMode = on; }
bool KelGevReplayRecord::IsRecordMode() { return GetState().recordMode; }

const std::vector<KelGevReplayRecord>& KelGevReplayRecord::GetRecords() { return GetState().records; }

void KelGevReplayRecord::ClearRecords() {
  State& state = GetState();
  state.records.clear();
  // Dropping null releases the held error and leaves none.
  Drop(nullptr);
}

KelError* KelGevReplayRecord::GetLastDroppedError() { return GetState().dropped; }

void KelGevReplayRecord::Keep(KelGevReplayRecord record) { GetState().records.push_back(std::move(record)); }

void KelGevReplayRecord::Drop(KelError* error) {
  State& state = GetState();
  if (state.dropped) state.dropped->Release();
  // No reference is added: the caller's own is taken over and released by the next Drop or at the
  // state's end.
  state.dropped = error;
}

#pragma once
#include <string>

class KelGeoOperator;
class KelGevReplayRecord;
class KelGevStream;

// The host's replay of a kept record: the operator is rebuilt from the recorded input by the
// loader that its module exports, run again, and its output compared with the recorded one.
//
// The stream factory comes from the object dictionary (the class registered for
// KelIGevStreamFactory, made through its KelICreateInstance extension; the module is loaded
// first when nothing is registered) and is the replay's object (KelExtGevReplay) for the
// whole replay. Only an operator that the factory lists is replayed, only from the library
// "KelWend", which the host maps to the migration module it loads itself (no name from a
// factory or a record is ever used as a path), and only through the loader "KelLoad"
// followed by the listed identifier. A replay is not recorded itself.
class KelGevReplayTool {
 public:
  static constexpr const char* ModuleName = "KelWend";
  static constexpr const char* LoaderPrefix = "KelLoad";

  // The form of the exported loaders: the recorded input in, a new operator out, owned by the
  // caller (null when none could be made).
  using Loader = KelGeoOperator* (*)(KelGevStream& input);
  // Finds a symbol of the module's library. The host's looks it up in the module it loads;
  // tests of the replay without the module put their own (null: the host's again).
  using SymbolLookup = void* (*)(const char* symbol);
  static void SetModuleLookup(SymbolLookup lookup);

  // Replays the record: TRUE when the replayed run validates against the recorded output.
  // What the checks and the validation write, and the error that ended a failed replay (a
  // refusal, a stream error, the null trap or the fatal routine), are appended to text.
  // Everything the replay made is deleted, once each, however it ends.
  static bool Replay(const KelGevReplayRecord& record, std::string& text);
};

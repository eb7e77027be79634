#pragma once
#include <memory>
#include <string>
#include <vector>

#include "KelM2TuvObject.h"
#include "KelUnicodeString.h"

class KelM2TuvTrace;

// One output of a debug stream, serving one definition name (its label): a file channel of
// its own, the module's main channel, or no channel (saves go through the save collector),
// and the text a stream accumulates before printing it.
class KelM2TuvObjectStreamTarget {
 public:
  KelM2TuvObjectStreamTarget(const char* label, KelM2TuvStream_t kind);
  // Closes and deletes an owned channel.
  ~KelM2TuvObjectStreamTarget();
  KelM2TuvObjectStreamTarget(const KelM2TuvObjectStreamTarget&) = delete;
  KelM2TuvObjectStreamTarget& operator=(const KelM2TuvObjectStreamTarget&) = delete;

  // "M2TuvTRACE": the main channel; "TXTFILE": a file channel of its own named fileName,
  // "." and the extension ("txt" when none), under the debug directory; "FOREIGN": none. Any
  // other destination goes to the host's fatal routine.
  void Open(const char* destination, const char* fileName, const char* extension);

  KelM2TuvTrace* GetChannel() const { return _channel; }
  const KelUnicodeString& GetLabel() const { return _label; }
  KelUnicodeString& GetText() { return _text; }
  KelM2TuvStream_t GetKind() const { return _kind; }
  // The base and full names of the channel's file, the empty text without one.
  const KelUnicodeString& GetBaseFileName() const;
  const KelUnicodeString& GetFullFileName() const;

 private:
  KelM2TuvTrace* _channel = nullptr;
  unsigned char _owned = 0;  // the target deletes the channel
  KelUnicodeString _label;
  KelUnicodeString _text;
  KelM2TuvStream_t _kind;
  KelUnicodeString _empty;
};

// A debug stream attached to one migration object (the followed object): the outputs of its
// definition names, each on every destination, and the record the migration asks of it at
// fixed points (Output). The four kinds: follow files, geometry saves, a statistics line and
// the confinement of the main trace.
//
// The outputs are named after a base name: the log name "TSU_LOG_NAME" and the kind's prefix
// (not for saves), the stream's number on eight digits, the followed object's name, each
// followed by "_"; then the definition name and, when the engine's CMC/CIC transformation
// value is positive, "_CMCCIC_<value>". Every part may come from outside: the channel cleans
// the whole file name and writes it under the debug directory.
class KelM2TuvObjectStream : public KelM2TuvObject {
  KEL_DECLARE_CLASS(KelM2TuvObjectStream)
 public:
  ~KelM2TuvObjectStream() override;

  KelM2TuvStream_t GetKind() const { return _kind; }
  KelM2TuvObject* GetFollowedObject() const { return _followed; }
  const KelUnicodeString& GetBaseName() const { return _baseName; }
  int GetNbTargets() const { return static_cast<int>(_targets.size()); }
  // 1-based; null out of range.
  KelM2TuvObjectStreamTarget* GetTarget(int position) const;

  void TraceIdent(KelUnicodeString& text) const override;
  void TraceData(KelUnicodeString& text) const override;
  int CurrentLevel() const override;
  // The kind's record at a migration point.
  virtual void Output(const char*, unsigned char) {}

  // Each acts on the targets whose label is label.
  void PrintOnLabel(const char* label, const char* text);
  // Appends, each after separator when the text so far and separator are not empty, the
  // object's identity (when given) and the value (when given).
  void AddKeyValue(const char* label, const KelM2TuvObject* object, const char* value, const char* separator);
  // The activation of the targets' channels: 1 for a non-zero flag, else 0.
  void SetActiveOnLabel(const char* label, int flag);
  // Replaces the first oldValue of every target's text by newValue. When a target held no
  // oldValue and its text is empty, every target of its label gets the followed object's
  // identity and newValue, each after "," when that target's text is not empty.
  void ReplaceValue(const char* oldValue, const char* newValue);
  // Ends every target's text with "\n" and prints it on the target's channel.
  void PrintTargets();

 protected:
  KelM2TuvObjectStream(KelM2TuvStream_t kind, KelM2TuvEngine* engine, KelM2TuvObject* object,
                       const std::vector<std::string>& names, const std::vector<std::string>& destinations,
                       const char* prefix, const char* extension, int number);
  // Prints on every target.
  void PrintOnAll(const char* text);

 private:
  void MakeBaseName(const char* prefix, int number);
  void TraceTarget(const KelM2TuvObjectStreamTarget& target) const;

  KelM2TuvStream_t _kind;
  KelM2TuvObject* _followed;  // not owned
  KelUnicodeString _baseName;
  std::vector<std::unique_ptr<KelM2TuvObjectStreamTarget>> _targets;
};

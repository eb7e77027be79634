#pragma once
#include "KelGevVirtual.h"

class KelGeoFactory;
class KelGeoOperator;
class KelGevOutput;
class KelGevStream;
class KelIGevStreamFactory;
class KelSoftwareConfiguration;
class KelTopCheckJournal;

// The extension of a host operator: an object of the caller's that the host operator runs
// in its place. It is made without an operator; the operator that takes it attaches itself
// (Attach), and the extension answers the operator's identifier and run.
//
// The host's own part of a recorded input is the operator's factory resolution and its
// software configuration, so that a replay rebuilds both without the recording process
// (LoadInputExt). A geometric extension has no output of its own: its top output is empty
// and reads back as no journal, which validates nothing.
class KelExtGeoOperator : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelExtGeoOperator)
 public:
  KelExtGeoOperator(const KelExtGeoOperator&) = delete;
  KelExtGeoOperator& operator=(const KelExtGeoOperator&) = delete;
  ~KelExtGeoOperator() override;

  void Attach(KelGeoOperator* hostOperator) { _operator = hostOperator; }
  KelGeoOperator* GetOperator() const { return _operator; }

  virtual const char* GetOperatorId() const = 0;
  virtual int RunOperator() = 0;

  virtual KelIGevStreamFactory* IsRecordableExt(short& runtimeLevel, short& streamVersion);
  virtual void DumpExt(KelGevOutput& output) const;
  virtual void DumpOutputExt(KelGevOutput& output) const;
  // The host check diagnostics of input and output: 0 accepted, 2 refused.
  virtual int CheckInputExt(KelGevOutput& output);
  virtual int CheckOutputExt(KelGevOutput& output);
  // The host's part of the input: needs the operator and its factory.
  virtual void WriteInputExt(KelGevStream& stream);
  virtual void WriteTopOutputExt(KelGevStream& stream);
  // The reference journal read back from a recorded output (the caller owns its reference),
  // or null.
  virtual KelTopCheckJournal* ReadTopOutputExt(KelGevStream& stream);
  // 1 when the run matches the reference journal, each difference written to the output;
  // 0 without a reference.
  virtual int ValidateTopOutputExt(KelTopCheckJournal* reference, KelGevOutput& output);
  virtual void DumpTopOutputExt(KelTopCheckJournal* journal, KelGevOutput& output) const;

  // Reads back the host's part of an input, in a replay: a new factory of the recorded
  // resolution, which belongs to the replay the stream is read for and leads to it
  // (KelGevContainer), and the recorded configuration (a new reference for the caller, or
  // null). A resolution that is not finite and positive is a stream error; a stream read
  // outside a replay is a broken invariant.
  static KelGeoFactory* LoadInputExt(KelGevStream& stream, KelSoftwareConfiguration*& configuration);

 protected:
  KelExtGeoOperator() = default;

 private:
  KelGeoOperator* _operator = nullptr;  // not owned: the operator owns its extension
};

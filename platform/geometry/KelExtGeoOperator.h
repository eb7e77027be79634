#pragma once
#include "KelGevVirtual.h"

class KelGeoOperator;
class KelGevOutput;
class KelGevStream;
class KelIGevStreamFactory;
class KelTopCheckJournal;

// The extension of a host operator: an object of the caller's that the host operator runs
// in its place. It is made without an operator; the operator that takes it attaches itself
// (Attach), and the extension answers the operator's identifier and run.
//
// The host's own part of the extension's streams (its input objects, its output journal) is
// written and read by the host's record and replay layer, which is not built: those three
// members stop on the fatal routine rather than write or read an incomplete stream.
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
  virtual int CheckInputExt() const { return 0; }
  virtual int CheckOutputExt() const { return 0; }
  virtual void WriteInputExt(KelGevStream& stream);
  virtual void WriteTopOutputExt(KelGevStream& stream);
  // The reference journal read back from a recorded output.
  virtual KelTopCheckJournal* ReadTopOutputExt(KelGevStream& stream);
  virtual int ValidateTopOutputExt() { return 0; }
  virtual void DumpTopOutputExt(KelGevOutput& output) const;

 protected:
  KelExtGeoOperator() = default;

 private:
  KelGeoOperator* _operator = nullptr;  // not owned: the operator owns its extension
};

#pragma once
#include "KelGevVirtual.h"

class KelExtGeoOperator;
class KelGeoFactory;
class KelGeoOpTimer;
class KelGevOutput;
class KelGevStream;
class KelIGevStreamFactory;
class KelSoftwareConfiguration;

// The base of the host's geometric operators. An operator is made by its creation function
// (or by a class of its own that derives from it), set up, run once, read and deleted by
// whoever made it (Remove, or delete). Run wraps RunOperator: it gives the operator's timer
// its run and turns a kernel failure that escaped the operator into a host error, so that
// callers only ever see host errors.
//
// The record and replay members answer the host's defaults: an operator is not recordable
// unless it says so, and an operator without streams of its own writes nothing. In the host's
// record mode (KelGevReplayRecord) Run records an operator that answers a stream factory: its
// input before the run, its output after, both through its extension when it has one.
class KelGeoOperator : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelGeoOperator)
 public:
  KelGeoOperator(const KelGeoOperator&) = delete;
  KelGeoOperator& operator=(const KelGeoOperator&) = delete;
  ~KelGeoOperator() override;

  // 0 when the operator ran to its end, else the operator's own failure code. A host error
  // raised while running is thrown on to the caller.
  int Run();
  // The extension that runs and answers for the operator, or null.
  virtual KelExtGeoOperator* GetExtension() const { return nullptr; }
  void Remove() { delete this; }

  // The identifier of the kind of operator (the fault-injection hook uses it too).
  virtual const char* GetOperatorId() const = 0;
  KelGeoFactory* GetFactory() const { return _factory; }
  virtual KelSoftwareConfiguration* GetSoftwareConfiguration() const { return _configuration; }
  // The timer that counts the runs of this kind of operator; none by default.
  virtual KelGeoOpTimer* GetTimer() const { return nullptr; }

  virtual void Dump(KelGevOutput& output) const;
  virtual void DumpOutput(KelGevOutput& output) const;
  // 0: no diagnostic.
  virtual int CheckInput() const { return 0; }
  virtual int CheckOutput() const { return 0; }
  virtual void WriteInput(KelGevStream& stream);
  virtual void WriteOutput(KelGevStream& stream);
  // Compares the output of this run with a recorded one, writing each difference: 1 when they
  // match. The last argument is the replay tool's and is not looked at by this host.
  virtual int ValidateOutput(KelGevStream& recorded, KelGevOutput& output, int flags);
  // The stream factory that records the operator (the caller owns it), or null when the
  // operator is not recordable; both levels are left alone then.
  virtual KelIGevStreamFactory* IsRecordable(short& runtimeLevel, short& streamVersion);

 protected:
  explicit KelGeoOperator(KelGeoFactory* factory, KelSoftwareConfiguration* configuration = nullptr)
      : _factory(factory), _configuration(configuration) {}
  virtual int RunOperator() = 0;
  // The run proper, which the record mode wraps: RunOperator, timed, kernel failures turned
  // into host errors. Derived operators add what ends their run.
  virtual int RunWork();
  // What the record mode asks of the operator before it writes its input; nothing by default.
  virtual void RequireRecordedInputs() {}

 private:
  KelGeoFactory* _factory;
  KelSoftwareConfiguration* _configuration;
};

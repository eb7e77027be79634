#pragma once
#include "KelGevVirtual.h"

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
// unless it says so, and an operator without streams of its own writes nothing.
class KelGeoOperator : public KelGevVirtual {
  KEL_DECLARE_CLASS(KelGeoOperator)
 public:
  KelGeoOperator(const KelGeoOperator&) = delete;
  KelGeoOperator& operator=(const KelGeoOperator&) = delete;
  ~KelGeoOperator() override;

  // 0 when the operator ran to its end, else the operator's own failure code. A host error
  // raised while running is thrown on to the caller.
  int Run();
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
  virtual int ValidateOutput() { return 0; }
  // The stream factory that records the operator (the caller owns it), or null when the
  // operator is not recordable; both levels are left alone then.
  virtual KelIGevStreamFactory* IsRecordable(short& runtimeLevel, short& streamVersion);

 protected:
  explicit KelGeoOperator(KelGeoFactory* factory, KelSoftwareConfiguration* configuration = nullptr)
      : _factory(factory), _configuration(configuration) {}
  virtual int RunOperator() = 0;

 private:
  KelGeoFactory* _factory;
  KelSoftwareConfiguration* _configuration;
};

/*
 * Runs a geometric operator and, in record mode, captures its streams around the run. Run asks the
 * extension, or else the operator, for a stream factory, writes the input, calls RunWork, writes
 * the output and keeps the record; outside record mode or without a factory it goes straight to
 * RunWork. RunWork applies injected faults, then times RunOperator and passes escaped exceptions
 * to the kernel error handler.
 */
#include "KelGeoOperator.h"

#include <Standard_Failure.hxx>

#include <memory>
#include <string>
#include <utility>

#include "GevTkCompatCtx.h"
#include "KelExtGeoOperator.h"
#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpTimer.h"
#include "KelGeometricError.h"
#include "KelGevReplayRecord.h"
#include "KelGevStream.h"
#include "KelIGevStreamFactory.h"
#include "KelOcctHandles.h"

KEL_IMPLEMENT_CLASS(KelGeoOperator, KelGevVirtual)

KelGeoOperator::~KelGeoOperator() = default;

namespace {

// Stops the timer on every way out of a run, a thrown error included.
class TimedRun {
 public:
  explicit TimedRun(KelGeoOpTimer* timer) : _timer(timer) {
    if (_timer) _timer->Start();
  }
  ~TimedRun() {
    if (_timer) _timer->Stop();
  }
  TimedRun(const TimedRun&) = delete;
  TimedRun& operator=(const TimedRun&) = delete;

 private:
  KelGeoOpTimer* _timer;
};

}  // namespace

int KelGeoOperator::Run() {
  if (!KelGevReplayRecord::IsRecordMode()) return RunWork();
  KelExtGeoOperator* extension = GetExtension();
  short runtimeLevel = 0;
  short streamVersion = 0;
  // The host deletes the factory once it knows the operator is recordable.
  std::unique_ptr<KelIGevStreamFactory> factory(extension ? extension->IsRecordableExt(runtimeLevel, streamVersion)
                                                          : IsRecordable(runtimeLevel, streamVersion));
  if (!factory) return RunWork();
  factory.reset();
  KelGevReplayRecord record;
  record.operatorId = GetOperatorId();
  record.prefixName = KelGevReplayRecord::GetPrefixeName();
  record.runtimeLevel = runtimeLevel;
  record.streamVersion = streamVersion;
  KelGevStream input;
  // The input is written before RunWork so that it shows the operator as the run found it. An
  // error caught here comes back as a pointer, so the operator still runs when its input cannot be
  // recorded.
  KelError* failure = GevTkCompatCtx([&] {
    RequireRecordedInputs();
    if (extension)
      extension->WriteInputExt(input);
    else
      WriteInput(input);
  });
  // A record that cannot be written is dropped before the run, so that nothing is left to
  // release when the run throws.
  if (failure) KelGevReplayRecord::Drop(failure);
  // A throw from here leaves Run before Keep, so such a run leaves no record; a run that returns a
  // non-zero status is still recorded.
  const int status = RunWork();
  if (failure) return status;
  KelGevStream output;
  failure = GevTkCompatCtx([&] {
    if (extension)
      extension->WriteTopOutputExt(output);
    else
      WriteOutput(output);
  });
  if (failure) {
    KelGevReplayRecord::Drop(failure);
    return status;
  }
  record.input = input.GetBytes();
  record.output = output.GetBytes();
  KelGevReplayRecord::Keep(std::move(record));
  return status;
}

int KelGeoOperator::RunWork() {
  KelOcctSilence();
  // Both faults are taken before the timer starts, so an injected failure is not counted as a run.
  if (KelGeoOpTakeFault(GetOperatorId(), KelGeoOpFault::ThrowOnRun))
    KEL_THROW(new KelGeometricError(KelGeoOpInjectedFaultId,
                                    std::string("injected failure of the operator ") + GetOperatorId()));
  if (KelGeoOpTakeFault(GetOperatorId(), KelGeoOpFault::FailOnRun)) return 1;
  // A null timer, the default answer of GetTimer, leaves the run untimed.
  TimedRun timed(GetTimer());
  try {
    return RunOperator();
  }
  KEL_OCCT_CATCH(GetOperatorId())
}

void KelGeoOperator::Dump(KelGevOutput&) const {}
void KelGeoOperator::DumpOutput(KelGevOutput&) const {}
void KelGeoOperator::WriteInput(KelGevStream&) {}
void KelGeoOperator::WriteOutput(KelGevStream&) {}
int KelGeoOperator::ValidateOutput(KelGevStream&, KelGevOutput&, int) { return 0; }
KelIGevStreamFactory* KelGeoOperator::IsRecordable(short&, short&) { return nullptr; }

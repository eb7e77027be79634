#include "KelGeoOperator.h"

#include <Standard_Failure.hxx>

#include <string>

#include "KelGeoOpFaultInjection.h"
#include "KelGeoOpTimer.h"
#include "KelGeometricError.h"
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
  KelOcctSilence();
  if (KelGeoOpTakeFault(GetOperatorId(), KelGeoOpFault::ThrowOnRun))
    KEL_THROW(new KelGeometricError(KelGeoOpInjectedFaultId,
                                    std::string("injected failure of the operator ") + GetOperatorId()));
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
KelIGevStreamFactory* KelGeoOperator::IsRecordable(short&, short&) { return nullptr; }

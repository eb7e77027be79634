/*
 * Adds up processor time by phase: Start notes the clock, Stop adds the elapsed seconds, and Dump
 * prints the sums with a mark on phases whose calls did not pair. The timer built last is
 * reachable through one file-level pointer, which has no lock. SetObject must come before Dump,
 * which otherwise prints nothing.
 */
#include "KelM2TuvCpuTimer.h"

#include <ctime>

#include "KelM2TuvObject.h"
#include "KelM2TuvEngineServices.h"
#include "KelM2TuvTraceLevel.h"
#include "KelM2TuvTracePrint.h"

namespace {

KelM2TuvCpuTimer* currentTimer = nullptr;

}  // namespace

KelM2TuvCpuTimer::KelM2TuvCpuTimer()
    : _names{"CPU_M2Tuv_MakeTransfer", "CPU_M2Tuv_creation_CEC", "CPU_M2Tuv_transfor_CIC"} {
  currentTimer = this;
}

KelM2TuvCpuTimer::~KelM2TuvCpuTimer() {
  // A timer made while this one lived took the current place; leave it there.
  if (currentTimer == this) currentTimer = nullptr;
}

KelM2TuvCpuTimer* KelM2TuvCpuTimer::GetCurrentTimer() { return currentTimer; }

int64_t KelM2TuvCpuTimer::Now() { return static_cast<int64_t>(clock()); }

void KelM2TuvCpuTimer::SetObject(KelM2TuvObject* object) {
  if (!object) return;
  _object = object;
  _objectText.Clear();
  // The text is fixed now, but Dump still asks the object for its type, so the object must outlive
  // the last Dump.
  object->TraceThis(_objectText, nullptr, nullptr);
}

void KelM2TuvCpuTimer::Start(int phase) {
  if (!IsPhase(phase)) return;
  _startTicks[phase] = Now();
  const PhaseState state = _states[phase];
  // A Measured phase may run again.
  _states[phase] = (state == Running || state == Incoherent) ? Incoherent : Running;
}

void KelM2TuvCpuTimer::Stop(int phase) {
  if (!IsPhase(phase)) return;
  _states[phase] = _states[phase] == Running ? Measured : Incoherent;
  // Runs accumulate: 2500 ticks at 1000000 per second add 0.0025.
  _seconds[phase] += static_cast<double>(Now() - _startTicks[phase]) / CLOCKS_PER_SEC;
  _startTicks[phase] = 0;
}

bool KelM2TuvCpuTimer::IsTimedObject() const {
  // Uses the object without a null test, which Dump makes first.
  switch (_object->GetM2TuvObjectTp()) {
    case KelM2TuvTypeMLU:
    case KelM2TuvTypeMVO:
      return true;
    case KelM2TuvTypeMSH: {
      // Only shells of three faces or more are worth their lines.
      return KelM2TuvEngineServices::Get().GetNbFacesOfShell(_object) >= 3;
    }
    default:
      return false;
  }
}

void KelM2TuvCpuTimer::Dump(const char* label) const {
  if (!IsErrTraceActive() || !_object || !IsTimedObject()) return;
  for (int i = 0; i < NbPhases; ++i) {
    if (_states[i] == Unused) continue;
    KelUnicodeString line;
    if (label) line.AppendPrintf("%s : ", label);
    line.AppendPrintf("%s : ", _objectText.ConvertToChar());
    if (_states[i] == Incoherent) line.Append("_incoherence_CPU_ : ");
    line.AppendPrintf("%s : %lf", _names[i].ConvertToChar(), _seconds[i]);
    line.Append("\n");
    ErrPrintUS(line);
  }
}

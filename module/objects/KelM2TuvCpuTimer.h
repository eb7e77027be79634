#pragma once
#include <array>
#include <cstdint>

#include "KelUnicodeString.h"

class KelM2TuvObject;

// Processor time of one transfer, in three phases: 0 the whole transfer, 1 the creation of
// edge curves, 2 the CMC/CIC transformation. The timer that lives is the current one, found
// through GetCurrentTimer by the steps that time a phase (none when no transfer is timed).
//
// Ticks are those of clock(), kept in 64 bits; seconds are tick differences divided by
// CLOCKS_PER_SEC. A phase started twice, or stopped without running, is marked incoherent
// and stays so for the timer's life.
class KelM2TuvCpuTimer {
 public:
  static constexpr int NbPhases = 3;
  enum PhaseState : int16_t { Unused = 0, Running = -1, Measured = 1, Incoherent = 2 };

  KelM2TuvCpuTimer();
  ~KelM2TuvCpuTimer();
  KelM2TuvCpuTimer(const KelM2TuvCpuTimer&) = delete;
  KelM2TuvCpuTimer& operator=(const KelM2TuvCpuTimer&) = delete;

  static KelM2TuvCpuTimer* GetCurrentTimer();

  // Keeps a non-null object (not owned) and its identity-and-data text.
  void SetObject(KelM2TuvObject* object);
  // Phases outside 0 to 2 are ignored.
  void Start(int phase);
  void Stop(int phase);
  // On the error channel, for a lump, a volume or a shell of 3 faces or more: one line per
  // used phase, "<label> : <object> : [_incoherence_CPU_ : ]<phase name> : <seconds>".
  void Dump(const char* label) const;

  PhaseState GetState(int phase) const { return IsPhase(phase) ? _states[phase] : Unused; }
  double GetSeconds(int phase) const { return IsPhase(phase) ? _seconds[phase] : 0.0; }

 private:
  static bool IsPhase(int phase) { return phase >= 0 && phase < NbPhases; }
  static int64_t Now();
  bool IsTimedObject() const;

  std::array<KelUnicodeString, NbPhases> _names;
  std::array<PhaseState, NbPhases> _states{};
  std::array<int64_t, NbPhases> _startTicks{};
  std::array<double, NbPhases> _seconds{};
  KelM2TuvObject* _object = nullptr;  // not owned
  KelUnicodeString _objectText;
};

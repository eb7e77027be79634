#pragma once
#include <cstdlib>

#include "KelM2TuvEngine.h"
#include "KelM2TuvVars.h"
#include "KelM2TuvZEdgeManager.h"
#include "KelPlaneChainFixture.h"

// A plane chain and an engine on its factory (point, curve tolerances 0.001 and 0.01), with the
// z-operator's levels "KelM2Tuvzc" given for the whole process (null: unset). The levels are
// decoded once per process: one bench per test.
struct KelM2TuvZBench {
  static constexpr double TolPoint = 0.001, TolCurve = 0.01, TolAngle = 0.1;
  KelPlaneChain c;
  KelM2TuvEngine* engine;
  KelM2TuvZEdgeManager owner;

  explicit KelM2TuvZBench(const char* levels)
      : engine(MakeEngine(c, levels)), owner(engine, nullptr, nullptr) {
    KelM2TuvVars::KelM2Tuvzc = levels;
    KelM2TuvZEdgeManager::DecodeZConfSwitch(levels);
  }
  ~KelM2TuvZBench() { delete engine; }
  KelM2TuvZBench(const KelM2TuvZBench&) = delete;
  KelM2TuvZBench& operator=(const KelM2TuvZBench&) = delete;

 private:
  static KelM2TuvEngine* MakeEngine(KelPlaneChain& chain, const char* levels) {
    if (levels)
      setenv("KelM2Tuvzc", levels, 1);
    else
      unsetenv("KelM2Tuvzc");
    return new KelM2TuvEngine(chain.factory, 1e-3, 1e-2);
  }
};

#include "KelGeoOpTimer.h"

#include <ctime>

void KelGeoOpTimer::Start() { _startTick = static_cast<long>(std::clock()); }

void KelGeoOpTimer::Stop() {
  if (_startTick < 0) return;  // a stop without its start counts nothing
  _seconds += static_cast<double>(static_cast<long>(std::clock()) - _startTick) / CLOCKS_PER_SEC;
  _startTick = -1;
  ++_runs;
}

/*
 * Keeps one process-wide list of armed faults behind a mutex: arming appends to it, clearing
 * empties it, and taking looks for the first entry that matches both operator and kind.
 */
#include "KelGeoOpFaultInjection.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex& FaultMutex() {
  static std::mutex mutex;
  return mutex;
}

struct ArmedFault {
  std::string operatorId;
  KelGeoOpFault fault;
  int passes;  // requests still let through
};

std::vector<ArmedFault>& ArmedFaults() {
  static std::vector<ArmedFault> faults;
  return faults;
}

}  // namespace

void KelGeoOpInjectFault(const char* operatorId, KelGeoOpFault fault, int passes) {
  std::lock_guard<std::mutex> lock(FaultMutex());
  // A null identifier is stored as an empty string, and a negative count of passes as 0.
  ArmedFaults().push_back({operatorId ? operatorId : "", fault, passes > 0 ? passes : 0});
}

void KelGeoOpClearFaults() {
  std::lock_guard<std::mutex> lock(FaultMutex());
  ArmedFaults().clear();
}

bool KelGeoOpTakeFault(const char* operatorId, KelGeoOpFault fault) {
  if (!operatorId) return false;
  std::lock_guard<std::mutex> lock(FaultMutex());
  auto& faults = ArmedFaults();
  auto it = std::find_if(faults.begin(), faults.end(),
                         [&](const ArmedFault& armed) { return armed.fault == fault && armed.operatorId == operatorId; });
  if (it == faults.end()) return false;
  // With passes at 2, two requests answer false and count down; the third removes the entry and
  // answers true.
  if (it->passes > 0) {
    --it->passes;
    return false;
  }
  faults.erase(it);
  return true;
}

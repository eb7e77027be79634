#include "KelGeoOpFaultInjection.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

std::mutex& FaultMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::pair<std::string, KelGeoOpFault>>& ArmedFaults() {
  static std::vector<std::pair<std::string, KelGeoOpFault>> faults;
  return faults;
}

}  // namespace

void KelGeoOpInjectFault(const char* operatorId, KelGeoOpFault fault) {
  std::lock_guard<std::mutex> lock(FaultMutex());
  ArmedFaults().emplace_back(operatorId ? operatorId : "", fault);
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
                         [&](const auto& armed) { return armed.second == fault && armed.first == operatorId; });
  if (it == faults.end()) return false;
  faults.erase(it);
  return true;
}

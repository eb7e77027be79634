/*
 * Keeps the process-wide pointer to the current bridge.
 */
#include "KelBridgeM2Tuv.h"

#include <atomic>

namespace {
std::atomic<KelBridgeM2Tuv*>& CurrentBridge() {
  static std::atomic<KelBridgeM2Tuv*> current{nullptr};
  return current;
}
}  // namespace

KelBridgeM2Tuv::KelBridgeM2Tuv() { CurrentBridge().store(this); }

KelBridgeM2Tuv::~KelBridgeM2Tuv() {
  KelBridgeM2Tuv* self = this;
  // Clears the pointer only if it still holds this bridge: destroying an older one leaves the
  // newer current.
  CurrentBridge().compare_exchange_strong(self, nullptr);
}

KelBridgeM2Tuv* KelBridgeM2Tuv::GetM2TuvImplement() { return CurrentBridge().load(); }

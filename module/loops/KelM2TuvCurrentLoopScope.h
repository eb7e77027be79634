#pragma once
#include "KelM2TuvEngineServices.h"

class KelM2TuvLoop;

// The loop is the engine's current M loop while its p-curves are gathered or made, so that
// each M p-curve answers only for the loop it belongs to; cleared however the work ends.
class KelM2TuvCurrentLoopScope {
 public:
  KelM2TuvCurrentLoopScope(KelM2TuvEngine* engine, const KelM2TuvLoop* loop) : _engine(engine) {
    if (_engine) KelM2TuvEngineServices::Get().SetCurrentMLoop(_engine, loop);
  }
  ~KelM2TuvCurrentLoopScope() {
    if (_engine) KelM2TuvEngineServices::Get().SetCurrentMLoop(_engine, nullptr);
  }
  KelM2TuvCurrentLoopScope(const KelM2TuvCurrentLoopScope&) = delete;
  KelM2TuvCurrentLoopScope& operator=(const KelM2TuvCurrentLoopScope&) = delete;

 private:
  KelM2TuvEngine* _engine;
};

// The engine's replay half: its creation with the replay operator it owns, and the M object
// handed to that operator. The replay stands over the engine, so these members of the engine
// are made here, on the replay's floor; they are declared with the engine.
#include <new>

#include "KelExtTopMEngineOperator.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvThrowError.h"

KelM2TuvEngine* KelM2TuvCreateEngine(KelGeoFactory* factory, double resolution, double confusion,
                                     KelMMMEngine* mEngine, KelTopData* topData) {
  auto* replayOperator = new (std::nothrow) KelExtTopMEngineOperator();
  if (!replayOperator) return nullptr;
  auto* engine =
      new (std::nothrow) KelM2TuvEngine(factory, resolution, confusion, topData, replayOperator, mEngine);
  // The operator would otherwise be nobody's.
  if (!engine) delete replayOperator;
  return engine;
}

void KelM2TuvEngine::SetObjectT(KelMMMObject* object) {
  auto* replayOperator = dynamic_cast<KelExtTopMEngineOperator*>(RequireExtensible());
  // Only the creation function gives an engine its replay operator.
  if (!replayOperator) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::SetObjectT : no replay operator");
  replayOperator->SetObjectT(object);
}

#include "KelExtTopMEngineOperator.h"

#include "KelM2TuvEngine.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTracePrint.h"
#include "KelMMMObject.h"

KEL_IMPLEMENT_CLASS(KelExtTopMEngineOperator, KelExtTopOperator)

KelExtTopMEngineOperator::~KelExtTopMEngineOperator() { _objectT = nullptr; }

void KelExtTopMEngineOperator::SetObjectT(KelMMMObject* object) {
  OutReplayUS(KelUnicodeString("M2Tuv_GevReplay::SetObjectT BEGIN {\n"));
  _objectT = object;
  SetFullyDefinedForInputAndOutputObjects(false);
}

KelM2TuvEngine* KelExtTopMEngineOperator::GetEngine() const {
  return dynamic_cast<KelM2TuvEngine*>(GetTopOperator());
}

int KelExtTopMEngineOperator::RunOperator() {
  if (!_objectT) {
    OutPrintCStr("No KelM2TuvEngine::MakeTransfer \n");
    return 1;
  }
  KelM2TuvMigrObject* object = _objectT->GetM2Tuv();
  KelM2TuvEngine* engine = GetEngine();
  if (!object || !engine) return 1;
  engine->SetResult(engine->MakeTransfer(object));
  return 1;
}

void KelExtTopMEngineOperator::RequireDefinitionOfInputAndOutputObjects() {
  // Collecting the C2 geometry of an object comes with the record of its streams.
  if (_objectT) KelM2TuvThrowNotBuilt("KelExtTopMEngineOperator::RequireDefinitionOfInputAndOutputObjects");
  KelExtTopOperator::RequireDefinitionOfInputAndOutputObjects();
}

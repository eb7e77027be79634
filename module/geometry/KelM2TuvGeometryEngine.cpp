/*
 * Answers what geometry code asks of an engine and supplies the values used when there is none, so
 * that callers need no test of their own.
 */
#include "KelM2TuvGeometryEngine.h"

#include "KelError.h"
#include "KelGeometry.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvThrowError.h"
#include "KelM2TuvTracePrint.h"

void KelM2TuvGetConversionSettings(const KelM2TuvEngine* engine, double& deformation, unsigned char& segmentation) {
  deformation = 0.0;
  segmentation = 0;
  if (engine) KelM2TuvThrowNotBuilt("KelM2TuvEngine::GetDeformation");
}

void KelM2TuvReportUnsuccessful(KelM2TuvMigrObject* object, KelError* error) {
  if (!error) return;
  const bool withEngine = object && object->GetEngine();
  ErrPrintf("%s : unsuccessful : error %s %d\n", KelM2TuvObject::TraceNameChar(object), error->GetMsgId(),
            error->GetId());
  // Flushed only after the message is printed, since the print still reads the error's ids.
  error->Flush();
  if (withEngine) KelM2TuvThrowNotBuilt("KelM2TuvEngine::AddUnsuccessfullObject");
}

KelM2TuvLoop* KelM2TuvGetCurrentMLoop(const KelM2TuvEngine* engine) {
  if (engine) KelM2TuvThrowNotBuilt("KelM2TuvEngine::GetCurrentMLoop");
  return nullptr;
}

KelGeoFactory* KelM2TuvGetPieceFactory(const KelM2TuvObject* object, const KelGeometry* geometry) {
  // The object's own factory is asked for only when it has an engine.
  if (object && object->GetEngine()) return object->GetFactory();
  return geometry ? geometry->GetContainer() : nullptr;
}

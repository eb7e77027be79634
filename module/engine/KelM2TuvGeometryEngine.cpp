/*
 * Gives code that holds just an engine, an object or a geometry the engine's settings, current
 * loop and factory, and hands it failed objects; a null pointer gets a fallback answer instead of
 * a crash.
 */
#include "KelM2TuvGeometryEngine.h"

#include "KelError.h"
#include "KelGeometry.h"
#include "KelM2TuvEngine.h"
#include "KelM2TuvMigrObject.h"
#include "KelM2TuvTracePrint.h"

void KelM2TuvGetConversionSettings(const KelM2TuvEngine* engine, double& deformation, unsigned char& segmentation) {
  deformation = engine ? engine->GetDeformation() : 0.0;
  segmentation = engine ? engine->GetSegmentation() : 0;
}

void KelM2TuvReportUnsuccessful(KelM2TuvMigrObject* object, KelError* error) {
  if (!error) return;
  if (KelM2TuvEngine* engine = object ? object->GetEngine() : nullptr) {
    engine->AddUnsuccessfullObject(object, error);
    return;
  }
  // Without an engine there is no list to keep the error in, so it is printed first and flushed
  // after, while its id can still be read.
  ErrPrintf("%s : unsuccessful without engine : error %s %d\n", KelM2TuvObject::TraceNameChar(object),
            error->GetMsgId(), error->GetId());
  error->Flush();
}

const KelM2TuvLoop* KelM2TuvGetCurrentMLoop(const KelM2TuvEngine* engine) {
  return engine ? engine->GetCurrentMLoop() : nullptr;
}

KelGeoFactory* KelM2TuvGetPieceFactory(const KelM2TuvObject* object, const KelGeometry* geometry) {
  if (KelM2TuvEngine* engine = object ? object->GetEngine() : nullptr) return engine->GetImplicitFactory();
  return geometry ? geometry->GetContainer() : nullptr;
}

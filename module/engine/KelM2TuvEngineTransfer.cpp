// The transfer of one object.
#include "KelM2TuvEngine.h"
#include "KelM2TuvThrowError.h"

KelBody* KelM2TuvEngine::MakeTransfer(KelM2TuvMigrObject*) {
  // The result is made in the caller's factory with the caller's top data: an engine made
  // without them says so rather than stopping on the first null it meets.
  if (!GetFactory()) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : engine made without factory");
  if (!GetTopData()) KelM2TuvThrowError_InternalErrorMiscError("KelM2TuvEngine::MakeTransfer : engine made without top data");
  KelM2TuvThrowNotBuilt("KelM2TuvEngine::MakeTransfer");
}

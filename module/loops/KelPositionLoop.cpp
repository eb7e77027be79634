/*
 * Holds the process-wide face name behind two static accessors and creates the concrete operator
 * for callers that see only the abstract class. The name is a function-local static, built at
 * first use, so it does not depend on static initialisation order.
 */
#include "KelPositionLoop.h"

#include <new>

#include "KelPositionLoopImp.h"
#include "KelUnicodeString.h"

KEL_IMPLEMENT_CLASS(KelPositionLoop, KelGeoOperator)

namespace {
KelUnicodeString& FaceName() {
  static KelUnicodeString name;
  return name;
}
}  // namespace

KelPositionLoop::~KelPositionLoop() = default;

void KelPositionLoop::SetFaceName(const KelUnicodeString& name) { FaceName() = name; }
const KelUnicodeString& KelPositionLoop::GetFaceName() { return FaceName(); }

KelPositionLoop* KelCreatePositionLoop(KelGeoFactory* factory, KelSoftwareConfiguration* configuration,
                                       const KelMultiSurface* multiSurface, KelListValPCurveDataElement** lists,
                                       unsigned int nbLoops, unsigned char degeneracy) {
  try {
    return new KelPositionLoopImp(factory, configuration, multiSurface, lists, nbLoops, degeneracy);
  } catch (const std::bad_alloc&) {
    // Other exceptions still reach the caller.
    return nullptr;
  }
}

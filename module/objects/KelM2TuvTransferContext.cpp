/*
 * Builds the tolerances and host handles of one transfer as a plain value, or hands out a shared
 * empty one.
 */
#include "KelM2TuvTransferContext.h"

#include "KelGeoFactory.h"
#include "KelTopData.h"

KelSoftwareConfiguration* KelM2TuvTransferContext::SoftwareConfiguration() const {
  return topData ? topData->GetSoftwareConfiguration() : nullptr;
}

const KelM2TuvTransferContext& KelM2TuvTransferContext::None() {
  // Made at the first call and never destroyed before program end, so a caller may keep the
  // reference.
  static const KelM2TuvTransferContext none;
  return none;
}

KelM2TuvTransferContext KelM2TuvTransferContext::Make(KelGeoFactory* factory, KelTopData* topData, double resolution,
                                                      double confusion) {
  KelM2TuvTransferContext context;
  // The host's factories are their own implicit factories.
  context.factory = factory;
  context.factoryProtected = factory ? factory->GetProtectedInterface() : nullptr;
  context.topData = topData;
  context.resolution = resolution;
  // A resolution of 0.001 gives a square of 0.000001; the two must change together.
  context.resolutionSquare = resolution * resolution;
  context.confusion = confusion;
  context.confusionSquare = confusion * confusion;
  context.pointResolutionTuv = factory ? factory->GetResolution(0) : resolution;
  context.curveResolutionTuv = factory ? factory->GetResolution(0) : confusion;
  return context;
}

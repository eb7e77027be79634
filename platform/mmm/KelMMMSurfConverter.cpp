/*
 * Creates the module's converter object instead of a plain surface, and asks it for the built
 * surface, with the output pointer cleared before the request.
 */
#include "KelMMMSurfConverter.h"

KelMMMSurfConverter::KelMMMSurfConverter(KelMMMEngine* engine, std::uint64_t key)
    : KelMMMSurface(engine, NoImplementation{}) {
  Create([&](KelBridgeM2Tuv& b) { return b._NewM2TuvSurfConverter(GetImplEngine(), this, key); });
}

bool KelMMMSurfConverter::GetBuiltSurface(KelSurface*& surface, short& orientation) {
  surface = nullptr;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) {
    b._SurfConverterBuildSurface(self, surface, orientation);
  });
}

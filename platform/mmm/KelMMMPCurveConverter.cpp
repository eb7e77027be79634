/*
 * Stands for a p-curve the module builds on a surface converter's result. The host p-curve is kept
 * here by reference count, and GetBuiltPCurve asks the module for the outcome.
 */
#include "KelMMMPCurveConverter.h"

#include "KelMMMSurfConverter.h"
#include "KelPCurve.h"

KelMMMPCurveConverter::KelMMMPCurveConverter(KelMMMEngine* engine, std::uint64_t key,
                                             KelMMMSurfConverter* surfConverter)
    : KelMMMPCurve(engine, NoImplementation{}), _surfConverter(surfConverter) {
  Create([&](KelBridgeM2Tuv& b) {
    return b._NewM2TuvPCurveConverter(GetImplEngine(), this, key, ImplOf(surfConverter, KelMMMSurfaceType));
  });
}

KelMMMPCurveConverter::~KelMMMPCurveConverter() { SetPCurve(nullptr); }

void KelMMMPCurveConverter::SetPCurve(KelPCurve* pcurve) {
  // The new reference is taken before the old one is dropped, so setting the same p-curve again
  // cannot free it.
  if (pcurve) pcurve->AddRef();
  if (_pcurve) _pcurve->Release();
  _pcurve = pcurve;
}

bool KelMMMPCurveConverter::GetBuiltPCurve(KelPCurve*& pcurve, short& orientation) {
  pcurve = nullptr;
  return Forward([&](KelBridgeM2Tuv& b, KelM2TuvMigrObject* self) {
    b._PCurveConverterBuildPCurve(self, pcurve, orientation);
  });
}

/*
 * Passes the construction arguments unchanged to the host engine, and lets the virtual object
 * delete the engine it owns.
 */
#include "KelMMMEngineTMP.h"

KelMMMEngineTMP::KelMMMEngineTMP(KelGeoFactory* factory, double resolution, double confusion, double deformation,
                                 KelTopData* topData)
    : KelMMMEngine(factory, resolution, confusion, deformation, topData) {}

KEL_IMPLEMENT_CLASS(KelMMMEngineVirtual, KelGevVirtual)

KelMMMEngineVirtual::~KelMMMEngineVirtual() { delete _engine; }

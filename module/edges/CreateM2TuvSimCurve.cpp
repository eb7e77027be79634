#include "CreateM2TuvSimCurve.h"

#include "KelM2TuvThrowError.h"

KelEdgeCurve* CreateM2TuvSimCurve(KelM2TuvEngine*, KelGeoFactory*, KelPCurve*, int, KelPCurve*, int, KelM2TuvObject*) {
  KelM2TuvThrowNotBuilt("CreateM2TuvSimCurve");
}

#include "KelSimCurve.h"

KEL_IMPLEMENT_CLASS(KelSimCurve, KelEdgeCurve)
KelSimCurve::~KelSimCurve() = default;

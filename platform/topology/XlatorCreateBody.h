#pragma once
#include "KelListPtrs.h"

class KelGeoFactory;
class KelTopData;
class KelTrace;

// The translator's diagnosis body: a new body in the factory showing the given geometry.
// Each curve (p-curves included) becomes a wire of its own over its current limits, and each
// point a lone vertex of one more wire; other geometry is left out. The trace is the caller's
// active trace and is not written to. Answers the body (borrowed from the factory); a list
// with nothing to show gives a body without domain.
KelBody* XlatorCreateBody(KelGeoFactory* factory, const KelTopData* topData, const KelListPtrKelGeometry& geometry,
                          KelTrace* trace = nullptr);

#pragma once

class KelEdgeCurve;
class KelGeoFactory;
class KelM2TuvEngine;
class KelM2TuvObject;
class KelPCurve;

// The host edge curve shared by one p-curve, or by two p-curves of the same curve of space
// (the second null for one): a sim curve, or the merged curve when the sim curve's gap is
// too large. Null when nothing can be made.
KelEdgeCurve* CreateM2TuvSimCurve(KelM2TuvEngine* engine, KelGeoFactory* factory, KelPCurve* pcurve1,
                                  int orientation1, KelPCurve* pcurve2, int orientation2, KelM2TuvObject* caller);

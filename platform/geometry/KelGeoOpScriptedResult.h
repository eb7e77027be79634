#pragma once

class KelEdgeCurve;

// In the test build only: the next run of an operator kind (its operator identifier) answers
// the given edge curve, borrowed from its factory, instead of computing one, so that a test
// can hand a caller a result the host's own computation never gives (an intersection running
// the other way, a merged curve from an intersection). Each scripted result is used once, by
// the edge-curve computation and the surface-surface intersection only. The production build
// (without the test suite) has none of this.
//
// Likewise the next creation of a kind of edge curve by the factory's protected interface
// ("KelSimCurve" for a sim curve of several curves, "KelMergedCurve" for the merged curve of
// two) can be scripted to make nothing, as a host that cannot make it answers.
#ifdef KEL_GEO_OP_SCRIPTS
void KelGeoOpScriptResult(const char* operatorId, KelEdgeCurve* curve);
// Clears the scripted creations that make nothing as well.
void KelGeoOpClearScriptedResults();
// Consumes the scripted result of that kind, if there is one.
KelEdgeCurve* KelGeoOpTakeScriptedResult(const char* operatorId);
void KelGeoOpScriptNoCurve(const char* creationKind);
// Consumes the scripted creation of that kind that makes nothing, if there is one.
bool KelGeoOpTakeScriptedNoCurve(const char* creationKind);
#endif

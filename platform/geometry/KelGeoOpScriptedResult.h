#pragma once

class KelEdgeCurve;

// In the test build only: the next run of an operator kind (its operator identifier) answers
// the given edge curve, borrowed from its factory, instead of computing one, so that a test
// can hand a caller a result the host's own computation never gives (an intersection running
// the other way, a merged curve from an intersection). Each scripted result is used once, by
// the edge-curve computation and the surface-surface intersection only. The production build
// (without the test suite) has none of this.
#ifdef KEL_GEO_OP_SCRIPTS
void KelGeoOpScriptResult(const char* operatorId, KelEdgeCurve* curve);
void KelGeoOpClearScriptedResults();
// Consumes the scripted result of that kind, if there is one.
KelEdgeCurve* KelGeoOpTakeScriptedResult(const char* operatorId);
#endif

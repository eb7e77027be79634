/*
 * Carries the data of an edge analysis between its setters and getters: a p-curve list with
 * orientation, three tolerances and the result curves. Evaluate computes nothing from them and
 * answers 0, except for two statuses that go to KelM2TuvThrowNotBuilt.
 */
#include "KelM2TuvEdgeAnalyser.h"

#include "KelError.h"
#include "KelM2TuvThrowError.h"

KEL_IMPLEMENT_CLASS(KelM2TuvEdgeAnalyser, KelM2TuvObjectAnalyser)

KelM2TuvEdgeAnalyser::KelM2TuvEdgeAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* edge, int level, int status)
    : KelM2TuvObjectAnalyser(engine, edge, level, status) {}

KelM2TuvEdgeAnalyser::~KelM2TuvEdgeAnalyser() {
  // An error still held is flushed with the analyser.
  if (_caughtError) _caughtError->Flush();
}

int KelM2TuvEdgeAnalyser::Evaluate() {
  switch (GetStatus()) {
    case M2TuvAnalyserStatus_MEZEDGE:
    case M2TuvAnalyserStatus_MESMILE:
      KelM2TuvThrowNotBuilt("KelM2TuvEdgeAnalyser::Evaluate");
    default:
      return 0;
  }
}

void KelM2TuvEdgeAnalyser::SetPCurveList(KelListPtrKelPCurve* list, short orientation) {
  // Keeps the pointer, not a copy, and GetZoper hands the same list back.
  _pcurves = list;
  _orientation = orientation;
}

void KelM2TuvEdgeAnalyser::SetTolerances(const double& tolPoint, const double& tolCurve, const double& tolAngle) {
  _tolerances[0] = tolPoint;
  _tolerances[1] = tolCurve;
  _tolerances[2] = tolAngle;
}

void KelM2TuvEdgeAnalyser::GetResultPCurves(KelListPtrKelPCurve& out) const {
  // Earlier content of the caller's list is dropped.
  out.RemoveAll();
  out.Append(_result);
}

KelM2Tuvzoper* KelM2TuvEdgeAnalyser::GetZoper(KelListPtrKelPCurve*& list, short& orientation) const {
  list = _pcurves;
  orientation = _orientation;
  return _zoper;
}

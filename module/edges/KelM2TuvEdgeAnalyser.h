#pragma once
#include "KelListPtrs.h"
#include "KelM2TuvObjectAnalyser.h"

class KelError;
class KelM2TuvPCurve;
class KelM2Tuvzoper;

// The host p-curve list of one M p-curve of an edge, analysed for a chain that doubles back
// (MEZEDGE) or repaired by the Z-edge manager (MESMILE). The list is the M p-curve's own: the
// corrector corrects or refills it in place.
class KelM2TuvEdgeAnalyser : public KelM2TuvObjectAnalyser {
  KEL_DECLARE_CLASS(KelM2TuvEdgeAnalyser)

 public:
  // level: that of the M p-curve's face, -1 without face.
  KelM2TuvEdgeAnalyser(KelM2TuvEngine* engine, KelM2TuvObject* edge, int level, int status);
  ~KelM2TuvEdgeAnalyser() override;

  int Evaluate() override;
  void DumpSubObjects() const override {}

  void SetPCurveList(KelListPtrKelPCurve* list, short orientation);
  void SetMPCurve(KelM2TuvPCurve* mpcurve) { _mpcurve = mpcurve; }
  // Point, curve and angle thresholds of the Z-edge tools.
  void SetTolerances(const double& tolPoint, const double& tolCurve, const double& tolAngle);

  void GetPCurveList(KelListPtrKelPCurve*& list) const { list = _pcurves; }
  // Empties out and appends the repaired p-curves.
  void GetResultPCurves(KelListPtrKelPCurve& out) const;
  // The z-operator of the last doubling-back analysis (null when none), with the analysed
  // list and its orientation.
  KelM2Tuvzoper* GetZoper(KelListPtrKelPCurve*& list, short& orientation) const;

  // While set, the p-curve replacement leaves this analyser alone.
  const void* GetMarker() const { return _marker; }
  void SetMarker(const void* marker) { _marker = marker; }

 private:
  // The doubling-back analysis by the z-operator, and the repair on copies.
  int AnalyseZEdge();
  int RepairZEdge();

  KelListPtrKelPCurve* _pcurves = nullptr;  // not owned
  short _orientation = 2;
  KelM2TuvPCurve* _mpcurve = nullptr;
  double _tolerances[3] = {0.0, 0.0, 0.0};
  KelError* _caughtError = nullptr;  // owned reference: the error of the last repair
  KelListPtrKelPCurve _result;
  KelM2Tuvzoper* _zoper = nullptr;  // owned; made by each doubling-back analysis
  const void* _marker = nullptr;
};

#pragma once
#include "KelGeoOperator.h"
#include "KelListPtrs.h"
#include "KelRawCollVal.h"
#include "KelUnicodeString.h"

class KelM2TuvCellManager;
class KelM2TuvEdge;
class KelM2TuvEngine;
class KelM2TuvObject;

// The merger of two host p-curve lists into edge curves, run as a host geometric operator
// (identifier and timer "KelLPCMerger"), so that it can be timed, recorded and replayed like
// any other. With an engine it takes the engine's factory, tolerances, CMC/CIC mode and cell
// manager; on a factory alone its tolerances are the resolution and ten times it, and a run
// makes a cell manager of its own.
//
// The lists, their orientation lists and the result lists are the caller's (not owned). Not
// recordable yet: the host's defaults apply.
class KelLPCMerger : public KelGeoOperator {
  KEL_DECLARE_CLASS(KelLPCMerger)
 public:
  // A null factory goes to the null trap.
  KelLPCMerger(KelGeoFactory* factory, KelSoftwareConfiguration* softConf);
  ~KelLPCMerger() override;

  const char* GetOperatorId() const override;
  KelGeoOpTimer* GetTimer() const override;

  // 0 when the input is taken: exactly two lists, each orientation list as long as its
  // p-curve list, and both result lists. Otherwise 1, and the operator holds no input.
  int SetInputLPC(int n, KelListPtrKelPCurve** lists, KelRawCollint* oris, KelListPtrKelEdgeCurve* out,
                  KelRawCollint* outOris);
  void SetEngine(KelM2TuvEngine* engine);
  void SetTolerances(double tolPT, double tolCV) {
    _tolPTIN = tolPT;
    _tolCVIN = tolCV;
  }
  void SetM2TuvEdge(KelM2TuvEdge* med) { _med = med; }
  void SetCallerObject(KelM2TuvObject* callerObject) { _callerObject = callerObject; }
  void SetDebugName(const KelUnicodeString& name) { _debugName = name; }
  void SetTraceFlag(int traceFlag) { _traceFlag = traceFlag; }
  // What the engine would hand over, for a caller that gives its tolerances itself.
  void SetModeCIC(int modeCIC) { _modeCIC = modeCIC; }
  void SetCellManager(KelM2TuvCellManager* manager) { _cellManager = manager; }
  void SetSoftwareConfiguration(KelSoftwareConfiguration* softConf) { _softConf = softConf; }

  double GetTolPTIN() const { return _tolPTIN; }
  double GetTolCVIN() const { return _tolCVIN; }
  const KelUnicodeString& GetDebugName() const { return _debugName; }

 protected:
  // 0 after a merge, 1 when the input is refused (nothing changed).
  int RunOperator() override;

 private:
  // The inputs a replay loader stores for the operator: none until the operator is recorded.
  void DeleteReplayInputs() {}

  KelUnicodeString _debugName;
  int _traceFlag = 0;
  KelM2TuvEdge* _med = nullptr;                     // not owned
  KelM2TuvObject* _callerObject = nullptr;          // not owned
  KelGeoFactory* _factory = nullptr;                // not owned
  KelSoftwareConfiguration* _softConf = nullptr;    // not owned
  KelM2TuvEngine* _engine = nullptr;                // not owned
  int _modeCIC = 0;
  KelM2TuvCellManager* _cellManager = nullptr;      // not owned (the engine's)
  double _tolPTIN = 0.0;
  double _tolCVIN = 0.0;
  int _nLPC = 0;
  KelListPtrKelPCurve** _TLPC = nullptr;            // not owned
  KelRawCollint* _TOriLPC = nullptr;                // not owned
  KelListPtrKelEdgeCurve* _outEdgeCurves = nullptr; // not owned
  KelRawCollint* _outOris = nullptr;                // not owned
};
